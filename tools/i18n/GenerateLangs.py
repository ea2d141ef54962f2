#!/usr/bin/env python3
"""Writes the game's texts as C++ from texts.tsv: one Lang subclass per language
(game/i18n/langs/<Class>.h/.cpp) with the localization table's keys, and the table of the game's own
texts (game/i18n/GameTextTable.h/.cpp).

texts.tsv is the one place where texts are edited, tab-separated, UTF-8, no quoting, one line per key:

    Key    Table   en       fr        ...   the language codes, in the order the game registers them
    Class          English  French    ...   the Lang subclass of each language
    TextNext  Lang  Next    Suivant   ...   a key of the localization tables
    TextFail  Game  DEFEATED  DÉFAITE ...   a key of the game's own texts

Adding a text is one line and a run of this script. "\\n" in a text is a line break, and "{0}" marks
where a number goes (every language of a key has it, or none does). The generated C++ is committed,
so the game builds without running this script.

    tools/i18n/GenerateLangs.py          rewrite the generated files
    tools/i18n/GenerateLangs.py --check  exit 1 if a committed file differs from what the table gives
"""
import argparse
import re
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / "tools/i18n/texts.tsv"
LANG_DIR = ROOT / "game/i18n/langs"
GAME_TABLE = ROOT / "game/i18n/GameTextTable"
TABLES = ("Lang", "Game")
# Languages whose texts must stay identical: a device that names Chinese without a script shows the
# simplified texts under its own code.
SAME_TEXTS = [("zh", "zh_Hans")]
PLACEHOLDER = "{0}"


class TableError(Exception):
    pass


def Fail(line, message):
    raise TableError(f"{TABLE.relative_to(ROOT)}:{line}: {message}")


def CheckText(line, column, text):
    if text == "":
        Fail(line, f"{column}: empty text")
    if text != text.strip():
        Fail(line, f"{column}: leading or trailing white space in {text!r}")
    for ch in text:
        if unicodedata.category(ch) in ("Cc", "Cs", "Co", "Cn"):
            Fail(line, f"{column}: control or unassigned character U+{ord(ch):04X}")
    return text.replace("\\n", "\n")


def ReadTable():
    try:
        raw = TABLE.read_text(encoding="utf-8")
    except UnicodeDecodeError as e:
        raise TableError(f"{TABLE.relative_to(ROOT)}: not UTF-8 ({e})")
    lines = raw.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) < 3:
        Fail(1, "the table needs its two header lines and at least one key")
    header = lines[0].split("\t")
    if header[:2] != ["Key", "Table"] or len(header) < 3:
        Fail(1, "the first line must start with Key, Table and name at least one language code")
    codes = header[2:]
    classes = lines[1].split("\t")
    if classes[:2] != ["Class", ""] or len(classes) != len(header):
        Fail(2, "the second line must be Class, an empty cell and one class name per language")
    classes = classes[2:]
    for code, cls in zip(codes, classes):
        if not re.fullmatch(r"[a-z]{2}(_[A-Z][a-z]{3})?", code):
            Fail(1, f"{code!r} is not a language code like fr or zh_Hans")
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", cls):
            Fail(2, f"{cls!r} is not an upper camel case class name")
    if len(set(codes)) != len(codes) or len(set(classes)) != len(classes):
        Fail(1, "a language code or class appears twice")

    keys = []
    for number, line in enumerate(lines[2:], start=3):
        cells = line.split("\t")
        if len(cells) != len(header):
            Fail(number, f"{len(cells)} cells, the header has {len(header)}")
        key, table, texts = cells[0], cells[1], cells[2:]
        if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", key):
            Fail(number, f"key {key!r} is not a plain name")
        if key in (k["key"] for k in keys):
            Fail(number, f"key {key} appears twice")
        if table not in TABLES:
            Fail(number, f"{key}: the table is {table!r}, not one of {', '.join(TABLES)}")
        texts = [CheckText(number, f"{key} {code}", text) for code, text in zip(codes, texts)]
        placeholders = {text.count(PLACEHOLDER) for text in texts}
        if placeholders not in ({0}, {1}):
            Fail(number, f"{key}: every language needs {PLACEHOLDER} once, or none does")
        if table == "Lang" and placeholders != {0}:
            Fail(number, f"{key}: the localization tables hold plain texts only")
        keys.append({"line": number, "key": key, "table": table, "texts": dict(zip(codes, texts))})

    for a, b in SAME_TEXTS:
        if a in codes and b in codes:
            for k in keys:
                if k["texts"][a] != k["texts"][b]:
                    Fail(k["line"], f"{k['key']}: the {a} text must equal the {b} text")
    langs = [{"class": cls, "code": code} for cls, code in zip(classes, codes)]
    return langs, keys


def CppString(text):
    """A UTF-8 literal; line breaks, spaces other than U+0020 and invisible format marks are written as
    escapes so that a reader sees them (the French no-break space before "!" and "?")."""
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ch != " " and unicodedata.category(ch) in ("Zs", "Cf"):
            out.append(f"\\u{ord(ch):04X}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


NOTICE = "// Generated by tools/i18n/GenerateLangs.py from tools/i18n/texts.tsv: edit the table, not this file."


def LangHeader(lang):
    return f"""#pragma once
{NOTICE}
#include "game/i18n/Lang.h"

namespace quorvel {{

// The interface texts for the language code "{lang['code']}".
class {lang['class']} final : public Lang {{
public:
  {lang['class']}();
}};

}}  // namespace quorvel
"""


def LangSource(lang, keys):
    adds = "\n".join(f"  map.Add({CppString(k['key'])}, {CppString(k['texts'][lang['code']])});"
                     for k in keys if k["table"] == "Lang")
    return f"""{NOTICE}
#include "game/i18n/langs/{lang['class']}.h"

#include <utility>

namespace quorvel {{

{lang['class']}::{lang['class']}() {{
  LangMap map;
{adds}
  SetLang(std::move(map));
}}

}}  // namespace quorvel
"""


def GameHeader(langs):
    return f"""#pragma once
{NOTICE}
#include <array>
#include <span>

namespace quorvel {{

inline constexpr std::size_t GAME_TEXT_LANGUAGES = {len(langs)};

// One key of the game's own texts and its text in each language, in the order of GameTextCodes().
struct GameTextRow {{
  const char* Key;
  std::array<const char*, GAME_TEXT_LANGUAGES> Texts;
}};

// The language codes of the texts, in the order the localization registers its tables.
std::span<const char* const> GameTextCodes();
// Every key, in the order of the table.
std::span<const GameTextRow> GameTextRows();

}}  // namespace quorvel
"""


def GameSource(langs, keys):
    codes = ", ".join(CppString(lang["code"]) for lang in langs)
    rows = []
    for k in keys:
        if k["table"] != "Game":
            continue
        texts = "\n".join(f"      {CppString(k['texts'][lang['code']])},  // {lang['code']}" for lang in langs)
        rows.append(f"    {{{CppString(k['key'])},\n     {{\n{texts}\n     }}}},")
    body = "\n".join(rows)
    return f"""{NOTICE}
#include "game/i18n/GameTextTable.h"

namespace quorvel {{

namespace {{

constexpr const char* CODES[GAME_TEXT_LANGUAGES] = {{{codes}}};

constexpr GameTextRow ROWS[] = {{
{body}
}};

}}  // namespace

std::span<const char* const> GameTextCodes() {{ return CODES; }}
std::span<const GameTextRow> GameTextRows() {{ return ROWS; }}

}}  // namespace quorvel
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    try:
        langs, keys = ReadTable()
    except TableError as e:
        print(f"GenerateLangs: {e}", file=sys.stderr)
        return 2

    wanted = {}
    for lang in langs:
        wanted[LANG_DIR / f"{lang['class']}.h"] = LangHeader(lang)
        wanted[LANG_DIR / f"{lang['class']}.cpp"] = LangSource(lang, keys)
    wanted[GAME_TABLE.with_suffix(".h")] = GameHeader(langs)
    wanted[GAME_TABLE.with_suffix(".cpp")] = GameSource(langs, keys)

    stale = [p for p in sorted(LANG_DIR.glob("*")) if p.suffix in (".h", ".cpp") and p not in wanted]
    differ = [p for p, text in wanted.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    if args.check:
        for p in differ:
            print(f"GenerateLangs: {p.relative_to(ROOT)} differs from the table", file=sys.stderr)
        for p in stale:
            print(f"GenerateLangs: {p.relative_to(ROOT)} has no column in the table", file=sys.stderr)
        return 1 if differ or stale else 0

    LANG_DIR.mkdir(parents=True, exist_ok=True)
    for p in differ:
        p.write_text(wanted[p], encoding="utf-8")
    for p in stale:
        print(f"GenerateLangs: {p.relative_to(ROOT)} has no column in the table; remove it by hand", file=sys.stderr)
    game = sum(1 for k in keys if k["table"] == "Game")
    print(f"GenerateLangs: {len(langs)} languages, {len(keys) - game} localization keys, {game} game texts, "
          f"{len(differ)} files written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
