#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIGameManager.h"
#include "game/units/EnergyManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace quorvel;

namespace {

class Energy : public testing_support::EngineTest {
 protected:
  Energy() {
    GameObject& panels = GameObject::Create("Panels", nullptr);
    ui = &panels.AddComponent<UIGameManager>();
    ui->EnergySlider = &GameObject::Create("Fill", &panels.transform()).AddComponent<Image>();
    ui->EnergyText = &GameObject::Create("Text", &panels.transform()).AddComponent<Text>();
    energy = &GameObject::Create("Energy", nullptr).AddComponent<EnergyManager>();
    Seconds(1.5);  // past the first income time of the run, as at a real level start
  }
  std::string Shown() const { return ui->EnergyText->GetText(); }

  UIGameManager* ui;
  EnergyManager* energy;
};

}  // namespace

TEST_F(Energy, InitFillsThePoolAndIncomeArrivesOncePerSecond) {
  EXPECT_EQ(energy->CurrentEnergy, 70);  // the editor value until a level starts
  EXPECT_EQ(Shown(), "70/100");          // the gauge refreshes with income off too
  energy->Init();
  Frames(1);
  EXPECT_EQ(Shown(), "100/100");  // income at the cap leaves it there
  energy->CurrentEnergy -= 30;    // a unit of cost 30 is drawn
  Frames(1);
  EXPECT_EQ(energy->CurrentEnergy, 70);
  Seconds(1.02);
  EXPECT_EQ(energy->CurrentEnergy, 71);
  EXPECT_FLOAT_EQ(ui->EnergySlider->FillAmount(), 0.71f);
}

TEST_F(Energy, ALongFramePaysOnceAndIncomeOffFreezesThePool) {
  energy->Init();
  energy->CurrentEnergy = 10;
  Frames(2);
  const int before = energy->CurrentEnergy;
  Runtime->GetClock().MaximumDeltaTime = 5.0f;  // let one frame really last 3 game seconds
  Runtime->Step(3.0);
  EXPECT_EQ(energy->CurrentEnergy, before + 1);
  energy->PassiveIncomeActivated = false;
  Seconds(5);
  EXPECT_EQ(energy->CurrentEnergy, before + 1);
  energy->GainEnergy(500);
  EXPECT_EQ(energy->CurrentEnergy, 100);
}

TEST_F(Energy, GaugeShowsTheFractionAndTheNumbers) {
  ui->UpdateEnergySlider(3, 10);
  EXPECT_FLOAT_EQ(ui->EnergySlider->FillAmount(), 0.3f);
  EXPECT_EQ(Shown(), "3/10");
}
