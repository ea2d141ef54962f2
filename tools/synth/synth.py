#!/usr/bin/env python3
"""Writes Quorvel's sound effects as 16-bit mono 44.1 kHz WAV files.

Every sound is built from a few oscillators, noise and envelopes, with a fixed random seed, so a
run always writes the same bytes. Each sound is normalised to a peak of -1 dBFS. Only the Python
standard library is used; the game never runs this, it loads the committed WAV files.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 10 ** (-1.0 / 20.0)  # -1 dBFS: loud, with headroom for the resampler
FADE_IN = 0.003              # seconds; a one-shot starts without a click
FADE_OUT = 0.03              # seconds; and ends without one
TAU = 2.0 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(target, source, start=0.0, gain=1.0):
    """Adds `source` into `target` from `start` seconds on, growing `target` when needed."""
    offset = frames(start)
    if len(target) < offset + len(source):
        target.extend([0.0] * (offset + len(source) - len(target)))
    for i, value in enumerate(source):
        target[offset + i] += gain * value
    return target


def sweep(seconds, start_hz, end_hz, shape="sine", curve=1.0):
    """An oscillator gliding from start_hz to end_hz; curve > 1 glides late, < 1 early."""
    out = []
    phase = 0.0
    n = frames(seconds)
    for i in range(n):
        t = i / max(n - 1, 1)
        hz = start_hz + (end_hz - start_hz) * (t ** curve)
        phase += hz / RATE
        out.append(wave_shape(shape, phase))
    return out


def wave_shape(shape, phase):
    cycle = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * cycle)
    if shape == "triangle":
        return 4.0 * abs(cycle - 0.5) - 1.0
    if shape == "square":
        # A softened square: the fifth-harmonic sum keeps it from buzzing.
        return (math.sin(TAU * cycle) + math.sin(3 * TAU * cycle) / 3 + math.sin(5 * TAU * cycle) / 5) * 0.8
    if shape == "saw":
        return sum(math.sin(k * TAU * cycle) / k for k in range(1, 7)) * 0.6
    raise ValueError(shape)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def lowpass(samples, cutoff_hz):
    """One-pole low-pass."""
    a = 1.0 - math.exp(-TAU * cutoff_hz / RATE)
    out, y = [], 0.0
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff_hz):
    low = lowpass(samples, cutoff_hz)
    return [x - l for x, l in zip(samples, low)]


def envelope(samples, attack, decay_rate, hold=0.0):
    """Linear attack, then exponential decay (decay_rate: e-folds per second) after `hold`."""
    out = []
    for i, x in enumerate(samples):
        t = i / RATE
        if t < attack:
            gain = t / attack
        elif t < attack + hold:
            gain = 1.0
        else:
            gain = math.exp(-decay_rate * (t - attack - hold))
        out.append(x * gain)
    return out


def bell(hz, seconds, decay_rate, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.08))):
    """A struck, bell-like note: a few partials, the higher ones dying faster."""
    n = frames(seconds)
    out = [0.0] * n
    for ratio, level in partials:
        rate = decay_rate * (1.0 + 0.6 * (ratio - 1.0))
        for i in range(n):
            t = i / RATE
            out[i] += level * math.sin(TAU * hz * ratio * t) * math.exp(-rate * t)
    return envelope(out, 0.004, 0.0)


def note_hz(name):
    """'C5', 'Eb4', 'F#3' and so on, equal temperament, A4 = 440 Hz."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12.0)


def fade_edges(samples):
    """A short fade in, and a longer fade out so that decaying tails end smoothly."""
    n_in = min(frames(FADE_IN), len(samples) // 4)
    n_out = min(frames(FADE_OUT), len(samples) // 4)
    for i in range(n_in):
        samples[i] *= i / n_in
    for i in range(n_out):
        samples[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return samples


def normalise(samples):
    peak = max(abs(x) for x in samples)
    if peak == 0.0:
        raise ValueError("silent sound")
    return [x * PEAK / peak for x in samples]


# The sounds. Each returns (samples, loops); a looping sound is built from whole cycles so its end
# meets its start, and gets no edge fade.

def unit_drawn(rng):
    # A round upward "bloop" as a unit appears under the finger.
    body = envelope(sweep(0.14, 260.0, 720.0, "sine", 0.6), 0.005, 28.0)
    sparkle = envelope(sweep(0.14, 1040.0, 1440.0, "sine", 0.6), 0.005, 45.0)
    return mix_into(body, sparkle, gain=0.25), False


def strike(rng):
    # A melee hit: a low thump under a dull crack.
    thump = envelope(sweep(0.16, 170.0, 70.0, "sine"), 0.002, 30.0)
    crack = envelope(lowpass(noise(0.16, rng), 2500.0), 0.001, 45.0)
    return mix_into(thump, crack, gain=1.2), False


def shot(rng):
    # A bright "pew" falling in pitch, with a breath of noise at its start.
    tone = envelope(sweep(0.2, 1400.0, 260.0, "square", 0.5), 0.002, 18.0)
    puff = envelope(highpass(noise(0.05, rng), 3000.0), 0.001, 120.0)
    return mix_into(tone, puff, gain=0.4), False


def unit_death(rng):
    # A sad falling groan that crumbles into noise.
    groan = envelope(sweep(0.55, 420.0, 90.0, "triangle", 0.8), 0.01, 5.0)
    crumble = envelope(lowpass(noise(0.55, rng), 900.0), 0.05, 7.0)
    return mix_into(groan, crumble, gain=0.9), False


def bomb_moving(rng):
    # A low engine hum for the sliding bomb, its weight in harmonics a phone speaker can play.
    # One second long: every partial and the wobble make whole cycles in it, so the loop has no seam.
    seconds = 1.0
    partials = ((110.0, 1.0, 0.0), (220.0, 0.55, 0.4), (330.0, 0.35, 1.1), (440.0, 0.18, 2.0), (550.0, 0.1, 0.3))
    out = []
    for i in range(frames(seconds)):
        t = i / RATE
        wobble = 1.0 + 0.2 * math.sin(TAU * 4.0 * t)
        out.append(wobble * sum(level * math.sin(TAU * hz * t + phase) for hz, level, phase in partials))
    return out, True


def explosion(rng):
    # A deep boom: a falling rumble under noise that darkens as it dies away.
    seconds = 1.6
    rumble = envelope(sweep(seconds, 90.0, 28.0, "sine", 0.5), 0.004, 3.2)
    burst = noise(seconds, rng)
    dark = envelope(lowpass(lowpass(burst, 600.0), 600.0), 0.003, 3.0)
    crack = envelope(lowpass(burst, 4000.0), 0.001, 18.0)
    out = mix_into(rumble, dark, gain=3.0)
    return mix_into(out, crack, gain=0.35), False


def win_jingle(rng):
    # A bright rising major arpeggio ending on a held chord.
    out = silence(0.0)
    for k, name in enumerate(("C5", "E5", "G5")):
        mix_into(out, bell(note_hz(name), 0.5, 6.0), start=0.12 * k)
    for name, level in (("C6", 1.0), ("G5", 0.5), ("E5", 0.4)):
        mix_into(out, bell(note_hz(name), 1.2, 3.0), start=0.36, gain=level)
    return out, False


def loss_jingle(rng):
    # A slow falling minor line in a soft triangle voice.
    out = silence(0.0)
    for k, (name, length) in enumerate((("G4", 0.4), ("Eb4", 0.4), ("C4", 0.4), ("G3", 0.8))):
        note = envelope(sweep(length, note_hz(name), note_hz(name) * 0.985, "triangle"), 0.02, 4.0)
        mix_into(out, note, start=0.3 * k)
    return out, False


def claim(rng):
    # Coins poured out: a run of short metallic pings at random heights.
    out = silence(0.0)
    at = 0.0
    for _ in range(9):
        hz = rng.uniform(1900.0, 2900.0)
        ping = bell(hz, 0.25, 22.0, partials=((1.0, 1.0), (1.5, 0.5), (2.76, 0.3)))
        mix_into(out, ping, start=at, gain=rng.uniform(0.6, 1.0))
        at += rng.uniform(0.035, 0.07)
    return out, False


def upgrade_bought(rng):
    # A rising whoosh into a sparkling major chord: something got better.
    rise = envelope(sweep(0.3, 300.0, 1200.0, "saw", 1.5), 0.1, 0.0)
    rise = fade_out(lowpass(rise, 3000.0), 0.08)
    out = list(rise)
    for name in ("E6", "G#6", "B6"):
        mix_into(out, bell(note_hz(name), 0.45, 8.0), start=0.26, gain=0.5)
    return out, False


def button_click(rng):
    # The shortest, driest tick, for menu buttons.
    tick = envelope(sweep(0.06, 1100.0, 900.0, "sine"), 0.0005, 110.0)
    snap = envelope(highpass(noise(0.06, rng), 4000.0), 0.0005, 200.0)
    return mix_into(tick, snap, gain=0.5), False


def button_refused(rng):
    # A soft, low double "dud" for a button that cannot be used now: two muffled notes, the second lower.
    out = silence(0.0)
    for k, hz in enumerate((330.0, 247.0)):
        note = envelope(sweep(0.09, hz, hz * 0.94, "triangle"), 0.004, 38.0)
        mix_into(out, lowpass(note, 1200.0), start=0.085 * k, gain=1.0 - 0.2 * k)
    return out, False


def fade_out(samples, seconds):
    n = min(frames(seconds), len(samples))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


SOUNDS = {
    "unit_drawn": unit_drawn,
    "strike": strike,
    "shot": shot,
    "unit_death": unit_death,
    "bomb_moving": bomb_moving,
    "explosion": explosion,
    "win_jingle": win_jingle,
    "loss_jingle": loss_jingle,
    "claim": claim,
    "upgrade_bought": upgrade_bought,
    "button_click": button_click,
    "button_refused": button_refused,
}


def render(name):
    # Each sound has its own seed, so changing one sound leaves the others' bytes alone.
    rng = random.Random(f"quorvel-{name}")
    samples, loops = SOUNDS[name](rng)
    if not loops:
        samples = fade_edges(samples)
    return normalise(samples)


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


def main(argv):
    default_out = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for the WAV files (default: assets/sounds)")
    parser.add_argument("names", nargs="*", help="sounds to write (default: all)")
    args = parser.parse_args(argv)
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown) + "; known: " + ", ".join(SOUNDS))
    os.makedirs(args.out, exist_ok=True)
    for name in args.names or SOUNDS:
        samples = render(name)
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
