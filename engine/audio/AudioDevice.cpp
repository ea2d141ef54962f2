/*
 * Opens the sound output and steps down when that fails: the default device, then OpenAL's null
 * output, then a state without a device. The order is delicate because OpenAL settles its backend
 * at the first call in a process, so a forked child tries the device before this process commits.
 * The loopback path instead mixes into memory, for the caller to fetch with RenderSamples. The
 * AudioDevice methods forward to the shared state, or give empty answers without one.
 */
#include "engine/audio/AudioDevice.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/audio/internal/AudioDeviceState.h"
#include "engine/base/Report.h"

namespace engine {

namespace {

// Opens the default device and a context on it; null when either fails.
std::shared_ptr<AudioDeviceState> OpenSystemDevice(AudioOutput output) {
  // Noted before the ALC call, even if the open then fails, because the attempt itself settles the
  // backend. OpenDefault reads this to decide whether a probe or a switch to the null output can
  // still work.
  MarkOpenAlStarted();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    alcCloseDevice(device);
    return nullptr;
  }
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  auto state = std::make_shared<AudioDeviceState>(output, device, context, rate, nullptr);
  state->MakeCurrent();
  return state;
}

enum class ProbeResult { Opens, Fails, Unknown };

// Tries the default device in a child process. OpenAL Soft picks its backend once, at the first ALC
// call, and keeps it: after a failed open in this process the null backend could no longer be chosen.
// The child takes that first call instead, and its library noise goes to /dev/null.
ProbeResult ProbeDefaultDevice() {
  const pid_t pid = fork();
  // Unknown lets the caller try the device directly, since a failed fork says nothing about the
  // sound hardware.
  if (pid < 0) return ProbeResult::Unknown;
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    bool opens = false;
    if (device != nullptr) {
      // A device that opens but gives no context counts as a failure, because OpenSystemDevice
      // needs both.
      ALCcontext* context = alcCreateContext(device, nullptr);
      opens = context != nullptr;
      if (context != nullptr) alcDestroyContext(context);
      alcCloseDevice(device);
    }
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which could
    // otherwise run or be printed twice.
    _exit(opens ? 0 : 1);
  }
  int status = 0;
  // Blocks until the child ends, which also reaps it. If the wait itself fails the result is
  // unknown, and the caller tries the device directly.
  if (waitpid(pid, &status, 0) != pid) return ProbeResult::Unknown;
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? ProbeResult::Opens : ProbeResult::Fails;
  return ProbeResult::Fails;  // the child crashed inside the backend: do not trust it in-process
}

// True when OpenAL is (or will be, at its first call) limited to its null backend, whether we chose
// that or the environment did.
bool NullDriverSelected() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // Only the exact value counts: a list such as "null,alsa" names another backend too and takes
  // the normal path.
  return drivers != nullptr && std::string_view(drivers) == "null";
}

void ReportNullOutput() {
  ReportLine() << "audio: no sound device could be opened; running on OpenAL's null output (No "
                  "Output): sounds are mixed, nothing is heard";
}

void ReportOpened(const AudioDeviceState& state) {
  ReportLine() << "audio: playing on the default device '" << state.Name() << "' at " << state.SampleRate() << " Hz";
}

}  // namespace

AudioDevice AudioDevice::OpenDefault() {
  if (NullDriverSelected()) {
    if (auto state = OpenSystemDevice(AudioOutput::NullOutput)) {
      ReportLine() << "audio: running on OpenAL's null output (No Output), as ALSOFT_DRIVERS=null asks: "
                      "sounds are mixed, nothing is heard";
      return AudioDevice(std::move(state));
    }
    ReportLine() << "audio: OpenAL's null output failed to open; running without sound";
    return OpenNone();
  }
  // Once OpenAL has started here, a forked child would inherit the settled backend and could not
  // make a fresh first call, so the probe is skipped.
  const ProbeResult probe = OpenAlStarted() ? ProbeResult::Unknown : ProbeDefaultDevice();
  if (probe != ProbeResult::Fails) {
    if (auto state = OpenSystemDevice(AudioOutput::Device)) {
      ReportOpened(*state);
      return AudioDevice(std::move(state));
    }
  }
  // Reached with Opens or Unknown when the open in this process failed after all, and that attempt
  // has settled the backend. A Fails result goes on below, since only the child touched OpenAL.
  if (OpenAlStarted() && probe != ProbeResult::Fails) {
    ReportLine() << "audio: the default sound device failed to open, and OpenAL has already chosen "
                    "its backend so the null output cannot be used; running without sound";
    return OpenNone();
  }
  // Takes effect only if set before this process's first OpenAL call. The final 1 replaces a value
  // already there, and the variable stays set, so a later OpenDefault goes straight to the null
  // branch at the top.
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (auto state = OpenSystemDevice(AudioOutput::NullOutput)) {
    ReportNullOutput();
    return AudioDevice(std::move(state));
  }
  ReportLine() << "audio: no sound device could be opened, nor OpenAL's null output; running without "
                  "sound";
  return OpenNone();
}

AudioDevice AudioDevice::OpenLoopback(int sampleRate) {
  if (sampleRate <= 0) {
    ReportLine() << "audio: loopback device refused: sample rate " << sampleRate
                 << " Hz is not positive; running without sound";
    return OpenNone();
  }
  MarkOpenAlStarted();
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    ReportLine() << "audio: loopback device refused: OpenAL lacks ALC_SOFT_loopback; running without "
                    "sound";
    return OpenNone();
  }
  // These belong to an extension, so they are looked up by name at run time; one missing function
  // is enough to refuse the device.
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isFormatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (openLoopback == nullptr || isFormatSupported == nullptr || renderSamples == nullptr) {
    ReportLine() << "audio: loopback device refused: OpenAL does not export the loopback functions; "
                    "running without sound";
    return OpenNone();
  }
  ALCdevice* device = openLoopback(nullptr);
  if (device == nullptr) {
    ReportLine() << "audio: loopback device refused: OpenAL could not open one; running without sound";
    return OpenNone();
  }
  // The query needs an open device, so this refusal and the one after context creation must close
  // it themselves: no state holds it yet.
  if (isFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    ReportLine() << "audio: loopback device refused: stereo float at " << sampleRate
                 << " Hz is not supported; running without sound";
    alcCloseDevice(device);
    return OpenNone();
  }
  // The limiter would squash peaks and HRTF would colour them: tests read exact gains.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    ReportLine() << "audio: loopback device refused: OpenAL could not create its context; running "
                    "without sound";
    alcCloseDevice(device);
    return OpenNone();
  }
  // The render function goes into the state because loopback sound is pulled by the caller, not
  // played by a device. The rate is the one asked for, already checked as supported.
  auto state = std::make_shared<AudioDeviceState>(AudioOutput::Loopback, device, context, sampleRate, renderSamples);
  state->MakeCurrent();
  return AudioDevice(std::move(state));
}

AudioDevice AudioDevice::OpenNone() { return AudioDevice(std::make_shared<AudioDeviceState>()); }

AudioDevice::AudioDevice(std::shared_ptr<AudioDeviceState> state) : State(std::move(state)) {}
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;
AudioDevice::~AudioDevice() = default;

// A moved-from AudioDevice has a null State, so this and the methods below answer None, an empty
// name, 0 or no samples.
AudioOutput AudioDevice::Output() const { return State ? State->Output() : AudioOutput::None; }

const std::string& AudioDevice::Name() const {
  static const std::string NO_NAME;
  return State ? State->Name() : NO_NAME;
}

int AudioDevice::SampleRate() const { return State ? State->SampleRate() : 0; }

std::vector<float> AudioDevice::RenderSamples(int frames) {
  return State ? State->Render(frames) : std::vector<float>{};
}

}  // namespace engine
