"""The first scene (build index 0): the main manager and start-up behaviours, the managers that live
for the whole run, and the head-up display with its screens, battle panels, tutorial overlays, loading
screen and black cover.

Draw order is child order: later siblings lie on top and take a finger first. The win, fail and
settings screens come after the play button and the battle panels, so while a screen is up its dim
background (or panel) catches the touches meant for what lies under it. Labels and tutorial overlays
let fingers through, so the tutorial never blocks the card it points at or the field it asks to draw
on.
"""
from scene_nodes import Instance, Node, asset, call
from ui_nodes import (DIM, ENEMY_RED, GOLD, GREEN, INK, PANEL, PLAYER_BLUE, RED, WHITE, box, button, filled, icon,
                      image, label, push_button, slider, sprite, text)

UNIT_CARDS = [("Fighter", "FIGHTER", "fighter"), ("Gunner", "GUNNER", "gunner"), ("Wall", "WALL", "wall")]
CARD_X = [-340, 0, 340]
CARD_SIZE = [300, 340]
TIER_BACKGROUNDS = [sprite("ui", "card_tier%d" % t) for t in range(1, 5)]
THEMES = ["Meadow", "Desert", "Snow"]

# The settings button rests here and slides up to y 642 while the settings panel is open.
SETTINGS_BUTTON_AT = (430, 532)
BLACK_FADE_CLIP = "ui/BlackScreenFade.clip"


def ui_manager_calls(method, argument=None):
    return [call("HUD", "UIManager", method, argument)]


# ---------------------------------------------------------------- top of the screen

def top_bar():
    def counter(name, picture, x, value_name):
        return box(name, [300, 110], (x, 0), components=[image(sprite("ui", "panel"), PANEL)], children=[
            icon("Icon", picture, 90, (-100, 0)),
            label(value_name, "0", 56, (40, 0), width=180, color=WHITE, bold=True)])
    return box("TopBar", [1080, 160], (0, -20), "top", children=[
        counter("PanelGolds", sprite("icons", "gold"), -340, "TextGolds"),
        counter("PanelGems", sprite("icons", "gem"), 0, "TextGems")])


def level_progress():
    """The bar of the bomb's place between the finish lines: the player's colour fills from the left,
    the computer's from the right, and the bomb icon sits where they meet."""
    holder = box("Holder", [760, 44], components=[image(sprite("ui", "bar"), INK, catches=False)], children=[
        box("PlayerProgress", stretch=True, components=[filled(PLAYER_BLUE, origin=0)]),
        box("EnemyProgress", stretch=True, components=[filled(ENEMY_RED, origin=1)]),
        box("BombImage", [84, 84], components=[image(sprite("ui", "disc"), INK, catches=False)], children=[
            icon("Spark", sprite("icons", "star"), 56, color=GOLD)])])
    panel = box("PanelLevelProgress", [900, 120], active=False, children=[
        icon("PlayerBase", sprite("ui", "disc"), 70, (-420, 0), PLAYER_BLUE),
        icon("EnemyBase", sprite("ui", "disc"), 70, (420, 0), ENEMY_RED),
        holder])
    return box("LevelProgress", [900, 120], (0, -230), "top", children=[panel])


def attach_level_progress(node):
    holder = node.find("PanelLevelProgress/Holder")
    node.components.append({"type": "UILevelProgress", "PlayerProgress": holder.child("PlayerProgress"),
                            "EnemyProgress": holder.child("EnemyProgress"), "BombImage": holder.child("BombImage"),
                            "Holder": holder})


def level_display():
    """Between levels: "LEVEL n", this run's theme picture, the next run's, and the way between."""
    node = box("LevelDisplay", [1000, 520], (0, 330), active=False, children=[
        label("CurrentLevelText", "LEVEL 1", 96, (0, 170), width=800, color=WHITE, bold=True, outline=True),
        box("CurrentTierImage", [220, 220], (-340, -70), components=[image(sprite("themes", "meadow"), catches=False)]),
        box("NextTierImage", [220, 220], (340, -70), components=[image(sprite("themes", "desert"), catches=False)]),
        slider("LevelSlider", [400, 36], (0, -70), fill_color=GOLD)])
    node.components.append({"type": "LevelDisplayUpdater", "currentLevelText": node.child("CurrentLevelText"),
                            "currentTierImage": node.child("CurrentTierImage"),
                            "nextTierImage": node.child("NextTierImage"), "slider": node.child("LevelSlider")})
    return node


# ---------------------------------------------------------------- battle panels

def card_look(card):
    return {"GlowImage": card.child("Glow"), "BackGlowImage": card, "Background": card.child("Background"),
            "TiersSprites": TIER_BACKGROUNDS}


def card_base(name, x, picture, children, picture_height=236):
    """The parts both kinds of card share: the back glow on the card itself, the tier background, the
    glow behind the unit and the unit's picture (256 by 320 drawn `picture_height` high)."""
    width = picture_height * 256 / 320
    return box(name, CARD_SIZE, (x, 0), components=[image(sprite("ui", "panel"))], children=[
        box("Background", [CARD_SIZE[0] - 20, CARD_SIZE[1] - 20], components=[image(TIER_BACKGROUNDS[0], catches=False)]),
        box("Glow", [width + 30, width + 30], (0, 40), components=[image(sprite("ui", "disc"), catches=False)]),
        box("UnitImage", [width, picture_height], (0, 40), components=[image(picture, catches=False)])] + children)


def selector_card(kind, unit_type, picture_name, x):
    card = card_base(kind + "Card", x, sprite("cards", picture_name + "1"), [
        icon("EnergyIcon", sprite("icons", "energy"), 54, (-40, -120)),
        label("EnergyText", "0", 48, (30, -120), width=120, color=WHITE, bold=True, outline=True),
        box("SelectedFrame", [CARD_SIZE[0] + 16, CARD_SIZE[1] + 16], active=False,
            components=[image(sprite("ui", "frame"), GOLD, catches=False)])])
    card.components.append(button())
    fields = {"type": "UIUnitSelector", "button": card, "image": card.child("UnitImage"),
              "energyText": card.child("EnergyText"), "unitType": unit_type}
    fields.update(card_look(card))
    fields["SelectedFrame"] = card.child("SelectedFrame")
    card.components.append(fields)
    return card


def upgrader_card(kind, unit_type, picture_name, x):
    steps = box("TierSteps", [160, 36], (0, -62), children=[
        icon("Step%d" % i, sprite("ui", "disc"), 30, (-50 + 50 * (i - 1), 0)) for i in (1, 2, 3)])
    upgrade = box("UpgradeButton", [250, 84], (0, -125), components=[image(sprite("ui", "button"), GREEN), button()],
                  children=[icon("IconGold", sprite("icons", "gold"), 56, (-80, 0)),
                            label("UpgradePriceText", "0", 44, (30, 0), width=170, color=WHITE, bold=True,
                                  outline=True)])
    card = card_base(kind + "Upgrade", x, sprite("cards", picture_name + "1"), [
        label("LevelText", "LEVEL 1", 40, (0, 143), width=260, color=WHITE, bold=True, outline=True), steps, upgrade],
        picture_height=148)
    fields = {"type": "UIUnitUpgrader", "UnitImage": card.child("UnitImage"),
              "TierSteps": [steps.child("Step%d" % i) for i in (1, 2, 3)], "LevelText": card.child("LevelText"),
              "UpgradeButton": upgrade, "UpgradePriceText": upgrade.child("UpgradePriceText")}
    fields.update(card_look(card))
    fields["unitType"] = unit_type
    card.components.append(fields)
    return card


def battle_panels():
    energy = box("EnergyBar", [820, 64], (0, 410), "bottom", active=False,
                 components=[image(sprite("ui", "bar"), INK)], children=[
                     box("Fill", [780, 40], components=[filled(GOLD)]),
                     icon("EnergyIcon", sprite("icons", "energy"), 84, (-420, 0)),
                     label("EnergyText", "100/100", 40, width=300, color=WHITE, bold=True, outline=True)])
    selection = box("PanelSelectUnits", [1080, 380], (0, 10), "bottom", active=False,
                    components=[image(sprite("ui", "panel"), PANEL)],
                    children=[selector_card(k, t, p, x) for (k, t, p), x in zip(UNIT_CARDS, CARD_X)])
    upgrades = box("PanelUpgradeUnits", [1080, 380], (0, 10), "bottom", active=False,
                   components=[image(sprite("ui", "panel"), PANEL)],
                   children=[upgrader_card(k, t, p, x) for (k, t, p), x in zip(UNIT_CARDS, CARD_X)])
    node = box("BattlePanels", stretch=True, children=[energy, selection, upgrades])
    node.components.append({
        "type": "UIGameManager", "panelSelectUnits": selection, "panelUpgradeUnits": upgrades,
        "energySliderObject": energy, "energySlider": energy.child("Fill"), "energyText": energy.child("EnergyText"),
        "unitSelectors": [selection.child(k + "Card") for k, _, _ in UNIT_CARDS],
        "unitUpgraders": [upgrades.child(k + "Upgrade") for k, _, _ in UNIT_CARDS]})
    return node


# ---------------------------------------------------------------- tutorial overlays

def onboarding_overlays():
    """Hands and hints over the real controls. A selector's children are its highlights: the tutorial
    switches them all on and off, so they sit in a holder of their own, never on the card itself."""
    hand = sprite("icons", "hand")
    card_y = 10 + 380 / 2 - 960  # the cards' centre, from the middle of the screen

    def hint(name, key, value, at, children=()):
        return box(name, [1000, 200], at, active=False, children=[
            label("Hint", value, 48, width=1000, color=WHITE, bold=True, key=key, outline=True)] + list(children))

    overlay = box("Onboarding", stretch=True)
    overlay.add(box("PanelOnboarding", [1000, 120], (0, 420), active=False, children=[
        label("Title", "HOW TO PLAY", 64, width=900, color=GOLD, bold=True, key="TextHowToPlay", outline=True)]))
    overlay.add(hint("PanelUnitSelectorsOnboarding", "TextHintSelect", "Tap a card to choose your unit", (0, card_y + 330)))
    for (kind, _, _), x in zip(UNIT_CARDS, CARD_X):
        overlay.add(box(kind + "SelectorOnboardingHand", [130, 130], (x + 90, card_y + 120), active=False,
                        components=[image(hand, catches=False)]))
        overlay.add(box(kind + "Selector", CARD_SIZE, (x, card_y), children=[
            box("Highlight", [CARD_SIZE[0] + 40, CARD_SIZE[1] + 40], active=False,
                components=[image(sprite("ui", "frame"), WHITE, catches=False)])]))
    overlay.add(hint("PanelDrawUnitsOnboarding", "TextHintDraw", "Draw your units on your side", (0, -40), [
        box("Hand", [150, 150], (120, -170), components=[image(hand, catches=False)])]))
    overlay.add(hint("PanelEnergyOnboarding", "TextHintEnergy", "Units cost energy; it refills", (0, -300), [
        box("Arrow", [110, 110], (0, -140), components=[image(sprite("icons", "energy"), catches=False)])]))
    overlay.add(hint("PanelUnitUpgradeOnboarding", "TextHintUpgrade", "Spend your gold to upgrade a unit", (0, card_y + 330), [
        box("Hand", [130, 130], (CARD_X[0] + 90, -210), components=[image(hand, catches=False)])]))
    fields = {"type": "UIOnboardingManager"}
    for name in ("PanelOnboarding", "PanelUnitSelectorsOnboarding", "PanelUnitUpgradeOnboarding",
                 "PanelEnergyOnboarding", "PanelDrawUnitsOnboarding"):
        fields[name] = overlay.child(name)
    for kind, _, _ in UNIT_CARDS:
        fields[kind + "SelectorOnboardingHand"] = overlay.child(kind + "SelectorOnboardingHand")
        fields[kind + "Selector"] = overlay.child(kind + "Selector")
    overlay.components.append(fields)
    return overlay


# ---------------------------------------------------------------- settings and result screens

def switch(name, key, default, on_calls, off_calls, y):
    """A sliding switch: the track and button here, then the knob, the on label and the off label
    (engine order of its first three children). The knob's x is whole so a click is accepted."""
    node = box(name, [200, 90], (220, y), components=[image(sprite("ui", "bar")), button()], children=[
        box("Knob", [76, 76], (-54, 0), components=[image(sprite("ui", "disc"), WHITE, catches=False)]),
        label("On", "ON", 34, (-30, 0), width=100, color=WHITE, bold=True, key="TextOn", outline=True),
        label("Off", "OFF", 34, (30, 0), width=100, color=WHITE, bold=True, key="TextOff", outline=True)])
    node.components[1]["onClick"] = [call(node, "OnOffButtonManager", "OnButtonClick")]
    node.components.append({"type": "OnOffButtonManager", "playerPrefKey": key, "defaultValue": default,
                            "eventActionOn": on_calls, "eventActionOff": off_calls})
    return node


def settings_panel():
    notifications = "NotificationManager"

    def consent(answer):
        return [call(notifications, "NotificationManager", "RegisterNotificationConsent", answer),
                call(notifications, "NotificationManager", "RequestNotificationsConsent", 0.0)]

    return box("PanelSettings", [880, 1000], (0, 40), active=False, components=[image(sprite("ui", "panel"), PANEL)],
               children=[
                   label("TextSettings", "Settings", 80, (0, 390), width=700, color=WHITE, bold=True),
                   label("TextSound", "Sound", 56, (-170, 180), width=400, color=WHITE),
                   switch("SoundSwitch", "Sound", 1, ui_manager_calls("SetSoundOn"), ui_manager_calls("SetSoundOff"),
                          180),
                   label("TextVibration", "Vibration", 56, (-170, 0), width=400, color=WHITE),
                   switch("VibrationSwitch", "Vibration", 1, ui_manager_calls("SetHapticOn"),
                          ui_manager_calls("SetHapticOff"), 0),
                   icon("IconReminders", sprite("icons", "bell"), 80, (-330, -180)),
                   label("TextReminders", "Reminders", 56, (-140, -180), width=300, color=WHITE, key="TextReminders"),
                   switch("NotificationSwitch", "NOTIFICATION_CONSENT", 0, consent(1), consent(0), -180),
                   box("ButtonCloseSettings", [120, 120], (380, 440),
                       components=[image(sprite("icons", "close")), button(ui_manager_calls("OnButtonCloseSettings"))])])


def result_screen(name, title, title_value, reward_name, claim_name, extra=(), title_key=None):
    return box(name, stretch=True, active=False, components=[image(None, DIM)], children=[
        box("Card", [820, 900], (0, 80), components=[image(sprite("ui", "panel"), PANEL)], children=[
            label(title, title_value, 110, (0, 300), width=760, color=GOLD, bold=True, key=title_key),
            icon("RewardIcon", sprite("icons", "gold"), 120, (-110, 60)),
            label(reward_name, "0", 96, (70, 60), width=300, color=WHITE, bold=True),
            push_button(claim_name, [440, 160], (0, -220), "TextClaim", "CLAIM", key="TextClaim")] + list(extra))])


# ---------------------------------------------------------------- loading screen and black cover

def loading_screen():
    node = Node("LoadingScreen", rect={}, components=[{"type": "Canvas", "sortingOrder": 10}], children=[
        box("Background", stretch=True, components=[image(None, [0.12, 0.1, 0.2, 1])]),
        label("Title", "QUORVEL", 140, (0, 300), width=1000, color=GOLD, bold=True, key="TextGameName"),
        slider("LoadingBar", [760, 56], (0, -300), fill_color=GREEN),
        label("PercentageText", "0 %", 56, (0, -400), width=400, color=WHITE)])
    node.components.append({"type": "LoadingScreenManager", "slider": node.child("LoadingBar"),
                            "percentageText": node.child("PercentageText")})
    return node


def black_cover():
    """Opaque at start-up and at scene changes; its clip fades the group out. It never catches fingers."""
    cover = box("BlackScreenFading", stretch=True, components=[
        image(None, [0, 0, 0, 1], catches=False),
        {"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False},
        {"type": "Animation", "clip": asset(BLACK_FADE_CLIP)}])
    return Node("BlackScreen", rect={}, components=[{"type": "Canvas", "sortingOrder": 20}], children=[cover])


BLACK_FADE = {"name": "BlackScreenFade", "length": 0.6, "tracks": [
    {"part": ".", "alpha": [{"time": 0, "value": 1}, {"time": 0.6, "value": 0}]}]}


# ---------------------------------------------------------------- the HUD

def hud(cover):
    play = push_button("ButtonNextLevel", [520, 170], (0, -380), "TextNext", "Next",
                       ui_manager_calls("OnButtonNextLevelClick"), active=False)
    settings_button = box("ButtonSetting", [130, 130], SETTINGS_BUTTON_AT,
                          components=[image(sprite("icons", "settings")), button(ui_manager_calls("OnButtonSettingsClick"))])
    retry = push_button("ButtonRetry", [360, 110], (0, -400), "TextRetry", "RETRY",
                        ui_manager_calls("OnButtonRetryClick"), color=RED, caption_size=48, key="TextRetry")
    win = result_screen("PanelWinLevel", "TextWin", "GREAT!", "TextCoinEarnedWin", "ButtonClaimWin")
    fail = result_screen("PanelFailLevel", "TextFail", "DEFEATED", "TextCoinEarnedFail", "ButtonClaimFail", [retry],
                         title_key="TextFail")
    progress = level_progress()
    attach_level_progress(progress)
    node = Node("HUD", rect={}, components=[{"type": "Canvas", "sortingOrder": 0}], children=[
        top_bar(), progress, level_display(), play,
        label("TextMessage", "", 56, (0, 700), width=1000, color=WHITE, bold=True, active=False, outline=True),
        settings_button, battle_panels(), onboarding_overlays(), settings_panel(), win, fail])
    top = node.child("TopBar")
    node.components.append({
        "type": "UIManager",
        "blackScreenFading": cover,
        "textMessage": node.child("TextMessage"),
        "panelSettings": node.child("PanelSettings"),
        "buttonSetting": settings_button,
        "textGolds": top.find("PanelGolds/TextGolds"),
        "textGems": top.find("PanelGems/TextGems"),
        "panelOnboarding": node.find("Onboarding/PanelOnboarding"),
        "panelLevelProgress": progress.child("PanelLevelProgress"),
        "levelTextUpdater": node.child("LevelDisplay"),
        "panelGolds": top.child("PanelGolds"),
        "panelGems": top.child("PanelGems"),
        "panelWinLevel": win,
        "panelFailLevel": fail,
        "textCoinEarnedWin": win.find("Card/TextCoinEarnedWin"),
        "textCoinEarnedFail": fail.find("Card/TextCoinEarnedFail"),
        "buttonRetry": fail.find("Card/ButtonRetry"),
        "buttonNextLevel": play,
        "buttonClaimWin": win.find("Card/ButtonClaimWin"),
        "buttonClaimFail": fail.find("Card/ButtonClaimFail"),
        "UIOnboardingManager": node.child("Onboarding")})
    return node


def build():
    """The scene's root objects, and the clip files it names."""
    cover_canvas = black_cover()
    hud_canvas = hud(cover_canvas.child("BlackScreenFading"))
    roots = [
        Node("MainManager", components=[{"type": "MainManager", "defaultGameScene": "BATTLESCENE"}]),
        Node("ApplicationConfig", components=[{"type": "ApplicationConfig"}]),
        Node("SDKInitializer", components=[{"type": "SDKInitializer"}]),
        Node("IOSATTracking", components=[{"type": "IOSATTracking"}]),
        Node("Layers", components=[{"type": "Layers"}]),
        Node("InventoryManager", components=[{"type": "InventoryManager"}]),
        Node("UnitsProgressionManager", components=[{"type": "UnitsProgressionManager"}]),
        Node("ThemeManager", components=[{"type": "ThemeManager",
                                          "Themes": [asset("Themes/%s.json" % t) for t in THEMES]}]),
        Node("OnboardingManager", components=[{"type": "OnboardingManager",
                                               "UIOnboardingManager": hud_canvas.child("Onboarding")}]),
        Instance("AudioManager", "templates/AudioManager.json"),
        Instance("NotificationManager", "templates/NotificationManager.json"),
        hud_canvas,
        loading_screen(),
        cover_canvas,
    ]
    return roots, {BLACK_FADE_CLIP: BLACK_FADE}
