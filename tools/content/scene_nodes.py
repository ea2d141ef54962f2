"""Scene objects as Python values, written out in the content format of assets/ (see
engine/assets/ContentLoader.cpp).

A Node is one scene object. Component fields may hold other Nodes: they are written as the path of
names from the file's root ("HUD/BattlePanels/EnergyBar"), so a field can never name an object that is
not in the same file. Sibling names are unique, which makes every path name exactly one object.
Assets are written as "@path" strings by the callers.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "units"))
from make_unit_templates import dumps, write  # noqa: E402  (one JSON layout for every generator)

__all__ = ["Node", "Instance", "scene", "template", "write", "dumps", "call", "asset"]


def asset(path):
    """A reference to an asset or template under assets/."""
    return "@" + path


class Node:
    def __init__(self, name, components=(), children=(), active=True, position=None, rotation=None,
                 scale=None, layer=None, rect=None):
        self.name = name
        self.components = list(components)
        self.children = []
        self.parent = None
        self.active = active
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.layer = layer
        self.rect = rect
        self.add(*children)

    def add(self, *children):
        for child in children:
            if any(c.name == child.name for c in self.children):
                raise ValueError("two objects named %r under %r" % (child.name, self.path()))
            child.parent = self
            self.children.append(child)
        return self

    def child(self, name):
        """The direct child named `name`."""
        for c in self.children:
            if c.name == name:
                return c
        raise KeyError("%r has no child %r" % (self.path(), name))

    def find(self, path):
        node = self
        for part in path.split("/"):
            node = node.child(part)
        return node

    def path(self):
        return self.name if self.parent is None else self.parent.path() + "/" + self.name

    def placement(self):
        out = {"name": self.name}
        if not self.active:
            out["active"] = False
        for key in ("layer", "position", "rotation", "scale"):
            value = getattr(self, key)
            if value is not None:
                out[key] = value
        return out

    def to_json(self):
        out = self.placement()
        if self.rect is not None:
            out["rect"] = self.rect
        if self.components:
            out["components"] = [resolve(c) for c in self.components]
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


class Instance(Node):
    """A copy of a template, placed and renamed; it takes its components and rect from the template."""

    def __init__(self, name, template_path, **placement):
        super().__init__(name, **placement)
        self.template = template_path

    def to_json(self):
        out = {"instance": asset(self.template)}
        out.update(self.placement())
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


def resolve(value):
    """Component fields with every Node replaced by its path."""
    if isinstance(value, Node):
        return value.path()
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [resolve(v) for v in value]
    return value


def call(target, component, method, argument=None):
    """A bound call of a button's or a switch's event."""
    out = {"target": target, "component": component, "method": method}
    if argument is not None:
        out["argument"] = argument
    return out


def scene(roots):
    names = [r.name for r in roots]
    if len(set(names)) != len(names):
        raise ValueError("two root objects share a name: %s" % names)
    return {"type": "Scene", "objects": [r.to_json() for r in roots]}


def template(root):
    return {"type": "Template", "root": root.to_json()}
