"""User-interface objects for the scene generators: rectangles placed by anchors on a 1080 x 1920
reference canvas, and the components drawn on them. Positions are canvas units from the anchor
point, y up (engine/ui/RectTransform.h)."""
from scene_nodes import Node, asset

WHITE = [1, 1, 1, 1]
INK = [0.17, 0.13, 0.2, 1]
PANEL = [0.16, 0.13, 0.22, 0.96]
DIM = [0, 0, 0, 0.62]
GOLD = [1, 0.78, 0.24, 1]
GREEN = [0.33, 0.78, 0.3, 1]
RED = [0.86, 0.28, 0.24, 1]
PLAYER_BLUE = [0, 0.3726, 1, 1]
ENEMY_RED = [0.8941, 0.2862, 0.2078, 1]
# The outline of texts over the battlefield, bright bars, cards and buttons: dark enough that white
# and gold lettering stand well clear of it whatever lies behind.
OUTLINE = [0.08, 0.06, 0.1, 1]

# Where a rectangle is anchored in its parent: the anchor point, and the pivot that keeps the
# rectangle inside the parent's edge there. The screen canvases expand (engine/ui/Canvas.h): a screen
# of another shape than 1080 x 1920 adds height (a taller phone) or width (a tablet), never takes any
# away, so an element anchored to the edge or corner it belongs to stays whole and its distance to the
# other elements only grows.
ANCHORS = {
    "centre": ([0.5, 0.5], [0.5, 0.5]),
    "top": ([0.5, 1], [0.5, 1]),
    "bottom": ([0.5, 0], [0.5, 0]),
    "left": ([0, 0.5], [0, 0.5]),
    "top-right": ([1, 1], [1, 1]),
}
# Anchored along a whole edge: as wide as the parent, `size` giving the height.
WIDE = {"top": ([0, 1], [1, 1], [0.5, 1]), "bottom": ([0, 0], [1, 0], [0.5, 0])}
CENTRE = [0.5, 0.5]


def sprite(folder, name):
    return asset("sprites/%s/%s.png" % (folder, name))


def rect(size=None, anchor="centre", stretch=False, pivot=None, wide=False):
    """`pivot` CENTRE places the rectangle's middle at its position from the anchor."""
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    if wide:
        low, high, edge = WIDE[anchor]
        return {"anchorMin": low, "anchorMax": high, "pivot": pivot or edge, "sizeDelta": [0, size[1]]}
    point, edge = ANCHORS[anchor]
    out = {"anchorMin": point, "anchorMax": point, "pivot": pivot or edge}
    if size is not None:
        out["sizeDelta"] = size
    return out


def box(name, size=None, at=(0, 0), anchor="centre", stretch=False, components=(), children=(), active=True,
        pivot=None, wide=False):
    """An interface object: a rectangle of `size` at `at` from its anchor in the parent."""
    position = None if stretch or tuple(at) == (0, 0) else [at[0], at[1], 0]
    return Node(name, components=components, children=children, active=active, position=position,
                rect=rect(size, anchor, stretch, pivot, wide))


def screen_canvas(name, order, children=(), components=()):
    """The root of a screen's interface, drawn in `order` among the others."""
    return Node(name, rect={}, components=[{"type": "Canvas", "sortingOrder": order, "screenMatchMode": "Expand"}]
                + list(components), children=children)


def image(picture=None, color=None, catches=True, **extra):
    """An image; `catches` False lets fingers through to what lies below (the battlefield)."""
    out = {"type": "Image"}
    if picture:
        out["sprite"] = picture
    if color:
        out["color"] = color
    if not catches:
        out["raycastTarget"] = False
    out.update(extra)
    return out


def filled(color, origin=0):
    """A horizontal gauge that fills from the left (origin 0) or the right (origin 1)."""
    return image(sprite("ui", "bar"), color, catches=False, imageType="Filled", fillMethod="Horizontal",
                 fillOrigin=origin)


def outline_width(size):
    """Canvas units of outline for a font size: about a twelfth of it, never thinner than 3."""
    return max(3, round(size / 12))


def text(value, size=48, color=None, bold=False, align=None, key=None, outline=False):
    """A label; labels never catch fingers. `key` names one of the game's own texts (tools/i18n), which
    replaces `value` in the player's language; `outline` rings the glyphs for texts over the field,
    bright bars, cards and buttons."""
    out = {"type": "Text", "text": value, "fontSize": size, "raycastTarget": False}
    if color:
        out["color"] = color
    if bold:
        out["bold"] = True
    if align:
        out["alignment"] = align
    if outline:
        out["outlineColor"] = OUTLINE
        out["outlineWidth"] = outline_width(size)
    if key:
        out["textKey"] = key
    return out


def label(name, value, size=48, at=(0, 0), width=600, color=None, bold=False, anchor="centre", active=True, key=None,
          outline=False, pivot=None):
    return box(name, [width, size * 1.4], at, anchor, components=[text(value, size, color, bold, key=key, outline=outline)],
               active=active, pivot=pivot)


def icon(name, picture, size, at=(0, 0), color=None):
    return box(name, [size, size], at, components=[image(picture, color, catches=False)])


def button(calls=(), colors=None):
    """A button; `colors` (normalColor, pressedColor, disabledColor) tint everything it holds by its state."""
    out = {"type": "Button", "onClick": list(calls)}
    if colors:
        out["colors"] = colors
    return out


def push_button(name, size, at, caption_name, caption, calls=(), color=GREEN, active=True, caption_size=64, key=None,
                anchor="centre", pivot=None):
    """A button with an outlined caption; the caption object is named after a key of the localization
    tables when it has one, or names one of the game's own texts by `key`."""
    return box(name, size, at, anchor, components=[image(sprite("ui", "button"), color), button(calls)],
               children=[label(caption_name, caption, caption_size, width=size[0] - 40, color=WHITE, bold=True, key=key,
                               outline=True)],
               active=active, pivot=pivot)


def slider(name, size, at, value=0.0, fill_color=GOLD, track_color=INK, active=True):
    """A bar whose fill follows the slider's value (engine/ui/Slider.h)."""
    fill = box("Fill", stretch=True, components=[image(sprite("ui", "bar"), fill_color, catches=False)])
    fill.rect.update({"anchorMax": [value, 1], "pivot": [0, 0.5]})
    area = box("FillArea", stretch=True, children=[fill])
    node = box(name, size, at, components=[image(sprite("ui", "bar"), track_color, catches=False)], children=[area],
               active=active)
    node.components.append({"type": "Slider", "value": value, "fillRect": fill})
    return node
