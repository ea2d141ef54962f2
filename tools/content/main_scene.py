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
from ui_nodes import (CENTRE, DIM, ENEMY_RED, GOLD, GREEN, INK, PANEL, PLAYER_BLUE, RED, WHITE, box, button, filled,
                      icon, image, label, push_button, screen_canvas, slider, sprite, text)

UNIT_CARDS = [("Fighter", "FIGHTER", "fighter"), ("Gunner", "GUNNER", "gunner"), ("Wall", "WALL", "wall")]
CARD_X = [-340, 0, 340]
CARD_SIZE = [300, 340]
TIER_BACKGROUNDS = [sprite("ui", "card_tier%d" % t) for t in range(1, 5)]
THEMES = ["Meadow", "Desert", "Snow"]

# The layout is made on the 1080 x 1920 reference screen. The top of the screen holds the counters, the
# settings button and, while a level runs, the bomb's progress bar; the bottom holds the cards and the
# energy bar. Everything between them is the battlefield's, which the battle camera frames to fit
# (game/ui/CameraFraming.h): these two edges, in canvas units from the top and from the bottom, are
# what the HUD takes while a level runs.
TOP_BAR_AT, TOP_BAR_HEIGHT = 20, 160
COUNTER_SIZE = [300, 110]
PROGRESS_AT, PROGRESS_SIZE = 175, [700, 110]
PANEL_AT, PANEL_HEIGHT = 10, 380
ENERGY_AT, ENERGY_SIZE = 410, [820, 64]

# The settings button, in the top right corner beside the progress bar, rests at local y 532 in its
# holder and slides up to 642 while the settings panel is open (game/ui/UIManager.cpp); the holder
# sits so that its resting place is SETTINGS_REST below the top, and its raised one 110 higher.
SETTINGS_SIZE = 130
SETTINGS_FROM_RIGHT = 110
SETTINGS_REST = 190
SETTINGS_BUTTON_AT = (0, 532)
BLACK_FADE_CLIP = "ui/BlackScreenFade.clip"


def ui_manager_calls(method, argument=None):
    return [call("HUD", "UIManager", method, argument)]


# ---------------------------------------------------------------- top of the screen

def top_bar():
    """The counters, from the top left corner."""
    def counter(name, picture, x, value_name):
        return box(name, COUNTER_SIZE, (x, 0), "left", components=[image(sprite("ui", "panel"), PANEL)], children=[
            icon("Icon", picture, 90, (-100, 0)),
            label(value_name, "0", 56, (40, 0), width=180, color=WHITE, bold=True)])
    return box("TopBar", [0, TOP_BAR_HEIGHT], (0, -TOP_BAR_AT), "top", wide=True, children=[
        counter("PanelGolds", sprite("icons", "gold"), 50, "TextGolds"),
        counter("PanelGems", sprite("icons", "gem"), 390, "TextGems")])


def level_progress():
    """The bar of the bomb's place between the finish lines: the player's colour fills from the left,
    the computer's from the right, and the bomb icon sits where they meet."""
    width, height = PROGRESS_SIZE
    holder = box("Holder", [width - 150, 44], components=[image(sprite("ui", "bar"), INK, catches=False)], children=[
        box("PlayerProgress", stretch=True, components=[filled(PLAYER_BLUE, origin=0)]),
        box("EnemyProgress", stretch=True, components=[filled(ENEMY_RED, origin=1)]),
        box("BombImage", [84, 84], components=[image(sprite("ui", "disc"), INK, catches=False)], children=[
            icon("Spark", sprite("icons", "star"), 56, color=GOLD)])])
    panel = box("PanelLevelProgress", PROGRESS_SIZE, active=False, children=[
        icon("PlayerBase", sprite("ui", "disc"), 70, (35 - width / 2, 0), PLAYER_BLUE),
        icon("EnemyBase", sprite("ui", "disc"), 70, (width / 2 - 35, 0), ENEMY_RED),
        holder])
    return box("LevelProgress", PROGRESS_SIZE, (0, -PROGRESS_AT), "top", children=[panel])


def attach_level_progress(node):
    holder = node.find("PanelLevelProgress/Holder")
    node.components.append({"type": "UILevelProgress", "PlayerProgress": holder.child("PlayerProgress"),
                            "EnemyProgress": holder.child("EnemyProgress"), "BombImage": holder.child("BombImage"),
                            "Holder": holder})


def level_display():
    """Between levels: "LEVEL n", this run's theme picture, the next run's, and the way between."""
    node = box("LevelDisplay", [1000, 520], (0, -300), "top", active=False, children=[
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


# An upgrade card that cannot be bought (gold short, or at the top level) is dimmed as a whole.
UPGRADE_CARD_COLORS = {"normalColor": WHITE, "pressedColor": [0.78, 0.78, 0.78, 1],
                       "disabledColor": [0.42, 0.42, 0.46, 1]}


def upgrader_card(kind, unit_type, picture_name, x):
    """The whole card is the button that buys the next level; its price strip is only a picture."""
    steps = box("TierSteps", [160, 36], (0, -62), children=[
        icon("Step%d" % i, sprite("ui", "disc"), 30, (-50 + 50 * (i - 1), 0)) for i in (1, 2, 3)])
    price = box("Price", [250, 84], (0, -125), components=[image(sprite("ui", "button"), GREEN, catches=False)],
                children=[icon("IconGold", sprite("icons", "gold"), 56, (-80, 0)),
                          label("UpgradePriceText", "0", 44, (30, 0), width=170, color=WHITE, bold=True,
                                outline=True)])
    card = card_base(kind + "Upgrade", x, sprite("cards", picture_name + "1"), [
        label("LevelText", "LEVEL 1", 40, (0, 143), width=260, color=WHITE, bold=True, outline=True), steps, price],
        picture_height=148)
    card.components.append(button(colors=UPGRADE_CARD_COLORS))
    fields = {"type": "UIUnitUpgrader", "UnitImage": card.child("UnitImage"),
              "TierSteps": [steps.child("Step%d" % i) for i in (1, 2, 3)], "LevelText": card.child("LevelText"),
              "UpgradeButton": card, "UpgradePriceText": price.child("UpgradePriceText")}
    fields.update(card_look(card))
    fields["unitType"] = unit_type
    card.components.append(fields)
    return card


def battle_panels():
    energy = box("EnergyBar", ENERGY_SIZE, (0, ENERGY_AT), "bottom", active=False,
                 components=[image(sprite("ui", "bar"), INK)], children=[
                     box("Fill", [780, 40], components=[filled(GOLD)]),
                     icon("EnergyIcon", sprite("icons", "energy"), 84, (-420, 0)),
                     label("EnergyText", "100/100", 40, width=300, color=WHITE, bold=True, outline=True)])
    # The panels run the screen's whole width; the cards keep to its middle.
    selection = box("PanelSelectUnits", [0, PANEL_HEIGHT], (0, PANEL_AT), "bottom", wide=True, active=False,
                    components=[image(sprite("ui", "panel"), PANEL)],
                    children=[selector_card(k, t, p, x) for (k, t, p), x in zip(UNIT_CARDS, CARD_X)])
    upgrades = box("PanelUpgradeUnits", [0, PANEL_HEIGHT], (0, PANEL_AT), "bottom", wide=True, active=False,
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

# Where the hints' middles stand, from the bottom of the screen, as the cards they point at do. While a
# level runs: above the energy bar, over the player's own side. Between levels: between the play
# button and the level display. A hint is a plate of HINT_SIZE; the common overlay (its plate and
# title) is moved behind whichever hint is seen.
HINT_SIZE = [1000, 230]
HINT_IN_LEVEL_AT = (0, 630)
HINT_BETWEEN_LEVELS_AT = (0, 850)
CARDS_Y = PANEL_AT + PANEL_HEIGHT / 2  # the cards' middle, from the bottom of the screen
ENERGY_BAR_Y = ENERGY_AT + ENERGY_SIZE[1] / 2
HAND = 130


def hand_on(name, card_x, hint_at, active=False):
    """A pointing hand whose fingertip rests on the unit's picture, the whole hand inside the card and
    clear of its price (the fingertip is at (-19, 55) from the middle of the hand's picture)."""
    at = (card_x + 60 - hint_at[0], CARDS_Y - 35 - hint_at[1])
    return box(name, [HAND, HAND], at, active=active, components=[image(sprite("icons", "hand"), catches=False)])


def hint(name, key, value, at, children=()):
    """A hint: its text on the lower part of the plate (the title takes the upper part), and what it
    points with. Seen or not is its canvas group's business (game/ui/UIOnboardingManager.h)."""
    return box(name, HINT_SIZE, at, "bottom", pivot=CENTRE, active=False, components=[seen_group()], children=[
        label("Hint", value, 48, (0, -45), width=940, color=WHITE, bold=True, key=key, outline=True)] + list(children))


def seen_group():
    return {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}


def onboarding_overlays(upgrade_cards):
    """Hands and hints over the real controls. A selector's children are its highlights: the tutorial
    switches them all on and off, so they sit in a holder of their own, never on the card itself.
    Everything a hint shows lies inside its panel, so it is seen with it; hints catch no finger."""
    overlay = box("Onboarding", stretch=True)
    overlay.add(box("PanelOnboarding", HINT_SIZE, HINT_IN_LEVEL_AT, "bottom", pivot=CENTRE, active=False, components=[
        image(sprite("ui", "panel"), [0.1, 0.08, 0.15, 0.8], catches=False), seen_group()], children=[
        label("Title", "HOW TO PLAY", 64, (0, 52), width=900, color=GOLD, bold=True, key="TextHowToPlay",
              outline=True)]))

    selectors = hint("PanelUnitSelectorsOnboarding", "TextHintSelect", "Tap a card to choose your unit",
                     HINT_IN_LEVEL_AT)
    for (kind, _, _), x in zip(UNIT_CARDS, CARD_X):
        selectors.add(hand_on(kind + "SelectorOnboardingHand", x, HINT_IN_LEVEL_AT))
        selectors.add(box(kind + "Selector", CARD_SIZE, (x, CARDS_Y - HINT_IN_LEVEL_AT[1]), children=[
            box("Highlight", [CARD_SIZE[0] + 24, CARD_SIZE[1] + 24], active=False,
                components=[image(sprite("ui", "frame"), WHITE, catches=False)])]))
    overlay.add(selectors)
    overlay.add(hint("PanelDrawUnitsOnboarding", "TextHintDraw", "Draw your units on your side", HINT_IN_LEVEL_AT, [
        box("Hand", [150, 150], (150, 230), components=[image(sprite("icons", "hand"), catches=False)])]))
    overlay.add(hint("PanelEnergyOnboarding", "TextHintEnergy", "Units cost energy; it refills", HINT_IN_LEVEL_AT, [
        box("Highlight", [860, 100], (0, ENERGY_BAR_Y - HINT_IN_LEVEL_AT[1]),
            components=[image(sprite("ui", "frame"), WHITE, catches=False)])]))
    upgrade = hint("PanelUnitUpgradeOnboarding", "TextHintUpgrade", "Spend your gold to upgrade a unit",
                   HINT_BETWEEN_LEVELS_AT)
    for (kind, _, _), x in zip(UNIT_CARDS, CARD_X):
        upgrade.add(hand_on(kind + "UpgradeHand", x, HINT_BETWEEN_LEVELS_AT))
    overlay.add(upgrade)

    fields = {"type": "UIOnboardingManager"}
    for name in ("PanelOnboarding", "PanelUnitSelectorsOnboarding", "PanelUnitUpgradeOnboarding",
                 "PanelEnergyOnboarding", "PanelDrawUnitsOnboarding"):
        fields[name] = overlay.child(name)
    for kind, _, _ in UNIT_CARDS:
        fields[kind + "SelectorOnboardingHand"] = selectors.child(kind + "SelectorOnboardingHand")
        fields[kind + "Selector"] = selectors.child(kind + "Selector")
    fields["UpgradeCardHands"] = [{"card": card, "hand": upgrade.child(kind + "UpgradeHand")}
                                  for (kind, _, _), card in zip(UNIT_CARDS, upgrade_cards)]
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
        calls = [call(notifications, "NotificationManager", "RegisterNotificationConsent", answer),
                 call(notifications, "NotificationManager", "RequestNotificationsConsent", 0.0)]
        if not answer:
            # Reminders off: nothing already scheduled may still come.
            calls.append(call(notifications, "NotificationManager", "CancelAllNotifications"))
        return calls

    return box("PanelSettings", [880, 1000], (0, 40), active=False, components=[image(sprite("ui", "panel"), PANEL)],
               children=[
                   label("TextSettings", "Settings", 80, (0, 390), width=600, color=WHITE, bold=True),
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
            label(reward_name, "0", 96, (90, 60), width=260, color=WHITE, bold=True),
            push_button(claim_name, [440, 160], (0, -190), "TextClaim", "CLAIM", key="TextClaim")] + list(extra))])


# ---------------------------------------------------------------- loading screen and black cover

def loading_screen():
    # Above the black cover: the first frame of the game shows the loading screen, not the cover.
    node = screen_canvas("LoadingScreen", 30, children=[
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
    return screen_canvas("BlackScreen", 20, children=[cover])


def paused_veil():
    """Over everything but the mouse pointer while the game is out of focus."""
    veil = box("PanelPaused", stretch=True, active=False, components=[image(None, DIM)], children=[
        label("PausedText", "PAUSED", 120, width=900, color=WHITE, bold=True, key="TextPaused", outline=True)])
    return screen_canvas("PausedVeil", 40, children=[veil])


BLACK_FADE = {"name": "BlackScreenFade", "length": 0.6, "tracks": [
    {"part": ".", "alpha": [{"time": 0, "value": 1}, {"time": 0.6, "value": 0}]}]}


# ---------------------------------------------------------------- the HUD

def hud(cover, veil):
    play = push_button("ButtonNextLevel", [520, 170], (0, 580), "TextNext", "Next",
                       ui_manager_calls("OnButtonNextLevelClick"), active=False, anchor="bottom", pivot=CENTRE)
    settings_button = box("ButtonSetting", [SETTINGS_SIZE, SETTINGS_SIZE], SETTINGS_BUTTON_AT,
                          components=[image(sprite("icons", "settings")), button(ui_manager_calls("OnButtonSettingsClick"))])
    settings_holder = box("SettingsCorner", [SETTINGS_SIZE, SETTINGS_SIZE],
                          (-SETTINGS_FROM_RIGHT, -SETTINGS_REST - SETTINGS_BUTTON_AT[1]), "top-right", pivot=CENTRE,
                          children=[settings_button])
    retry = push_button("ButtonRetry", [360, 110], (0, -355), "TextRetry", "RETRY",
                        ui_manager_calls("OnButtonRetryClick"), color=RED, caption_size=48, key="TextRetry")
    win = result_screen("PanelWinLevel", "TextWin", "GREAT!", "TextCoinEarnedWin", "ButtonClaimWin")
    fail = result_screen("PanelFailLevel", "TextFail", "DEFEATED", "TextCoinEarnedFail", "ButtonClaimFail", [retry],
                         title_key="TextFail")
    progress = level_progress()
    attach_level_progress(progress)
    panels = battle_panels()
    upgrade_cards = [panels.find("PanelUpgradeUnits/" + k + "Upgrade") for k, _, _ in UNIT_CARDS]
    settings = settings_panel()
    node = screen_canvas("HUD", 0, children=[
        top_bar(), progress, level_display(), play,
        label("TextMessage", "", 56, (0, -400), width=1000, color=WHITE, bold=True, active=False, outline=True,
              anchor="top", pivot=CENTRE),
        settings_holder, panels, onboarding_overlays(upgrade_cards), settings, win, fail])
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
        "UIOnboardingManager": node.child("Onboarding"),
        "panelPaused": veil,
        "switchesAppliedAtLaunch": [settings.child("SoundSwitch"), settings.child("VibrationSwitch")]})
    return node


def build():
    """The scene's root objects, and the clip files it names."""
    cover_canvas = black_cover()
    veil_canvas = paused_veil()
    hud_canvas = hud(cover_canvas.child("BlackScreenFading"), veil_canvas.child("PanelPaused"))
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
        veil_canvas,
    ]
    return roots, {BLACK_FADE_CLIP: BLACK_FADE}
