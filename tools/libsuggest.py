#!/usr/bin/env python3
"""Fills the suggestions of the character library's source table for review.

    tools/libsuggest.py [--curriculum data/curriculum.txt] [--comment FILE]
                        [--refresh FIELD]... [--dry-run] data/library.tsv

Reads the lesson tables from the curriculum file (see its head) and writes one
record per item to the source table, in curriculum order. Values already in
the source table are kept (they have been reviewed); empty fields get
suggestions:

  拼音    the reading given in the curriculum, else Unihan's kMandarin (or
          the first kTGHZ2013 reading where kMandarin is not among them);
          every character with several readings and no reading given is
          listed for review.
  组词    2 to 4 common words with the character in the lesson's reading,
          ranked by frequency, words of characters met so far first; words
          with their pinyin come from @pinyin-pro/data, frequencies and parts
          of speech (to leave out names and places) from jieba's dictionary.
  相近字  形近字 by the source checker's rule (data/checks/characters.tsv
          from tools/libcheckdata.py: one holds the other with at least
          half its strokes, a part that is
          not the radical of either nor too small, or the same radical with
          at most one more stroke), ranked by likeness (a shared Unihan
          kPhonetic class, Cangjie codes one component apart, a like
          four-corner code), and
          同音字/近音字 (same syllable, tone variants, and the pairs z/zh c/ch
          s/sh n/l en/eng in/ing) among the library's own characters,
          characters met so far first.

造句 is never generated: sentences are written by hand, in the table itself or
in a sentence file (--sentences, may be repeated; one per term, named "3-1.tsv"):
one line per 写字表 character, "生字<TAB>拼音<TAB>组词<TAB>造句", which fills the
造句 (and, when given, the 组词) of the 表2 records of that character and
reading whose field is still empty, those of the file's own term first. A reading given in
the curriculum replaces the one in the table; --refresh 组词 (or 相近字, 拼音)
replaces kept values of that field with new suggestions. The comment above
the table's header is the default library's unless --comment names a text
file whose lines are written there instead (a second library, such as
data/revised, describes itself).

Data comes from packages installed by name: Debian unicode-data (Unihan),
Debian python3-jieba (dict.txt), npm @pinyin-pro/data (`npm install --prefix
tools`). Their notices are in data/LICENSES.md.
"""

from __future__ import annotations

import argparse
import bz2
import dataclasses
import importlib.util
import json
import re
import sys
import unicodedata
from pathlib import Path

HEADER = ["年级", "学期", "单元", "课", "表12", "生字", "拼音", "组词", "造句", "相近字", "Type", "难字"]
FIELDS = {"拼音": "pinyin", "组词": "phrases", "造句": "sentence", "相近字": "similar"}
TABLE_COMMENT = [
    "# Zilumo default character library: 人民教育出版社 统编版 语文, grades 1 and 2",
    "# (edition used from 2016/2017 until the 2024 revision). Lesson tables come from",
    "# data/curriculum.txt; 拼音, 组词 and 相近字 were suggested by tools/libsuggest.py",
    "# from Unihan, jieba and @pinyin-pro/data (notices in data/LICENSES.md) and",
    "# reviewed; 造句 are our own.",
]

# Parts of speech of jieba's dictionary that mark names of people, places,
# organisations and other proper nouns.
PROPER_NOUNS = {"nr", "nrfg", "nrt", "ns", "nt", "nz", "x", "eng"}
# Reading names of the initials as the pinyin lessons teach them.
INITIAL_NAMES = {
    "b": "bō", "p": "pō", "m": "mō", "f": "fō", "d": "dē", "t": "tē", "n": "nē", "l": "lē",
    "g": "gē", "k": "kē", "h": "hē", "j": "jī", "q": "qī", "x": "xī", "zh": "zhī", "ch": "chī",
    "sh": "shī", "r": "rì", "z": "zī", "c": "cī", "s": "sī", "y": "yī", "w": "wū",
}
TONE_MARKS = {
    "a": "āáǎà", "o": "ōóǒò", "e": "ēéěè", "i": "īíǐì", "u": "ūúǔù", "ü": "ǖǘǚǜ",
}
MARKED = {m: (base, tone + 1) for base, marks in TONE_MARKS.items() for tone, m in enumerate(marks)}
MAX_PHRASES_CHARS = 40  # the editor's limit for 组词
COMMON = 20  # fewest occurrences in jieba's dictionary for a common word
KNOWN_BONUS = 4  # weight of a word made of characters met so far
# Words of the dictionaries that do not belong on a child's card.
EXCLUDED_WORDS = {"奶子", "二奶", "二妈", "小三", "妈的", "他妈", "你妈", "屁眼", "鸡巴", "小鸡鸡"}
MAX_SIMILAR = 4  # characters in 相近字 (the card shows about one line)


# --------------------------------------------------------------------- pinyin


def split_tone(syllable: str) -> tuple[str, int]:
    """('zhǎng') -> ('zhang', 3); a syllable without a mark has tone 0."""
    tone = 0
    plain = []
    for ch in unicodedata.normalize("NFC", syllable.strip().lower()):
        if ch in MARKED:
            base, tone = MARKED[ch]
            plain.append(base)
        else:
            plain.append("ü" if ch == "v" else ch)
    return "".join(plain), tone


def mark_tone(plain: str, tone: int) -> str:
    """('zhang', 3) -> 'zhǎng', placing the mark by the usual rule."""
    if tone == 0:
        return plain
    for vowel in ("a", "e", "ou"):
        index = plain.find(vowel)
        if index >= 0:
            break
    else:
        index = max(plain.rfind(v) for v in "iouü")
    if index < 0:
        return plain
    return plain[:index] + TONE_MARKS[plain[index]][tone - 1] + plain[index + 1:]


def near_key(plain: str) -> str:
    """Folds the confusable initials and finals onto one form."""
    for retroflex, flat in (("zh", "z"), ("ch", "c"), ("sh", "s")):
        if plain.startswith(retroflex):
            plain = flat + plain[2:]
            break
    if plain.startswith("n"):
        plain = "l" + plain[1:]
    if plain.endswith("eng") or plain.endswith("ing"):
        plain = plain[:-1]
    return plain


def syllable_matches(word_syllable: str, reading: str, char: str) -> bool:
    if word_syllable == reading:
        return True
    w_plain, w_tone = split_tone(word_syllable)
    r_plain, _ = split_tone(reading)
    if w_plain != r_plain:
        return False
    # A neutral tone inside a word, or the tone changes of 一 and 不.
    return w_tone == 0 or char in "一不"


def edit_distance(a: str, b: str) -> int:
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (ca != cb))
    return row[-1]


def shape_score(one, other) -> int:
    """How alike two characters look, from (phonetic classes, (radical,
    residual strokes), total strokes, Cangjie code, four-corner code): a shared
    phonetic element, components in common (Cangjie codes one component
    apart), the same corners, the same radical with about as many strokes."""
    phonetic, shape, strokes, cangjie, corners = one
    o_phonetic, o_shape, o_strokes, o_cangjie, o_corners = other
    score = 0
    if phonetic & o_phonetic:
        score += 3
    if cangjie and o_cangjie and min(len(cangjie), len(o_cangjie)) >= 2 and edit_distance(cangjie, o_cangjie) <= 1:
        score += 2
    if len(corners) == 4 and len(o_corners) == 4 and sum(a == b for a, b in zip(corners, o_corners)) >= 3:
        score += 1
    if shape and o_shape and shape[0] == o_shape[0] and abs(shape[1] - o_shape[1]) <= 1 and abs(strokes - o_strokes) <= 1:
        score += 1
    return score


@dataclasses.dataclass
class Facts:
    """A character's line of data/checks/characters.tsv (tools/libcheckdata.py)."""
    readings: list[str]
    parts: list[str]  # direct parts
    radicals: set[str]
    small: set[str]
    radical: str
    beyond: int
    inner: list[str]
    strokes: int


def load_facts(path: Path) -> dict[str, Facts]:
    facts = {}
    if not path.exists():
        return facts
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        cells = (line.split("\t") + [""] * 6)[:6]
        parts = cells[2].split()
        radical, _, beyond = cells[3].partition(".")
        facts[cells[0]] = Facts(cells[1].split(), [p.lstrip("*~") for p in parts],
                                {p[1:] for p in parts if p.startswith("*")},
                                {p[1:] for p in parts if p.startswith("~")},
                                radical, int(beyond) if beyond else -1, cells[4].split(), int(cells[5] or 0))
    return facts


def looks_alike(one: str, a: Facts, other: str, b: Facts) -> bool:
    """The look-alike rule of the source checker: one holds the other with at
    least half its strokes, they share a part that is neither the radical of
    either nor too small, or both are their radical and at most one stroke
    (大 太 天)."""
    if (other in a.parts + a.inner and 2 * b.strokes >= a.strokes) or (
            one in b.parts + b.inner and 2 * a.strokes >= b.strokes):
        return True
    shut = a.radicals | b.radicals | a.small | b.small
    if any(p in b.parts and p not in shut for p in a.parts):
        return True
    return bool(a.radical) and a.radical == b.radical and 0 <= a.beyond <= 1 and 0 <= b.beyond <= 1


# ---------------------------------------------------------------- curriculum


@dataclasses.dataclass
class Record:
    grade: int
    term: int
    unit: int
    lesson: str
    table: int
    character: str
    pinyin: str = ""
    phrases: str = ""
    sentence: str = ""
    similar: str = ""
    type: int = 1
    difficult: int = 0
    given_reading: bool = False
    line: int = 0

    def key(self):
        return (self.grade, self.term, self.unit, self.lesson, self.table, self.character, self.type)

    def lesson_key(self):
        return (self.grade, self.term, self.unit, self.lesson)


ITEM = re.compile(r"([^\s(])(?:\(([^)]*)\))?")


def parse_curriculum(path: Path) -> list[Record]:
    records = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(None, 5)
        if len(parts) != 6:
            raise SystemExit(f"{path}:{number}: expected 年级 学期 单元 课 表12 items")
        grade, term, unit, lesson, table, items = parts
        base = dict(grade=int(grade), term=int(term), unit=int(unit), lesson=lesson, table=int(table), line=number)
        if re.match(r"[a-zü]", items):
            for token in items.split():
                letters, _, shown = token.partition("=")
                records.append(Record(character=letters, pinyin=shown or letters_pinyin(letters), type=0,
                                      given_reading=True, **base))
            continue
        position = 0
        for match in ITEM.finditer(items):
            if match.start() != position:
                raise SystemExit(f"{path}:{number}: cannot read {items[position:]!r}")
            position = match.end()
            reading = unicodedata.normalize("NFC", match.group(2) or "")
            records.append(Record(character=match.group(1), pinyin=reading, given_reading=bool(reading), **base))
        if position != len(items):
            raise SystemExit(f"{path}:{number}: cannot read {items[position:]!r}")
    return records


def letters_pinyin(letters: str) -> str:
    if letters in INITIAL_NAMES:
        return INITIAL_NAMES[letters]
    return mark_tone(letters, 1)


# ---------------------------------------------------------------- data sources


class Unihan:
    FIELDS = {"kMandarin", "kTGHZ2013", "kHanyuPinyin", "kXHC1983", "kPhonetic", "kRSUnicode", "kTotalStrokes",
              "kCangjie", "kFourCornerCode"}

    def __init__(self, folder: Path):
        self.data: dict[str, dict[str, str]] = {}
        for name in ("Unihan_Readings.txt", "Unihan_DictionaryLikeData.txt", "Unihan_IRGSources.txt"):
            path = folder / name
            opener = open
            if not path.exists():
                path, opener = folder / (name + ".bz2"), bz2.open
            with opener(path, "rt", encoding="utf-8") as file:
                for line in file:
                    if line.startswith("U+"):
                        code, field, value = line.rstrip("\n").split("\t", 2)
                        if field in self.FIELDS:
                            self.data.setdefault(chr(int(code[2:], 16)), {})[field] = value

    def field(self, char: str, name: str) -> str:
        return self.data.get(char, {}).get(name, "")

    def readings(self, char: str) -> list[str]:
        """Every reading of kTGHZ2013, else of the other dictionaries."""
        found = []
        for name in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin"):
            for entry in self.field(char, name).split():
                for reading in entry.split(":", 1)[-1].split(","):
                    if reading and reading not in found:
                        found.append(reading)
            if found:
                break
        return found

    def usual_reading(self, char: str) -> str:
        """kMandarin's reading when the 2013 standard list has it, else the
        list's first reading (kMandarin follows older sources for some)."""
        standard = self.readings(char)
        values = self.field(char, "kMandarin").split()
        if values and (not standard or values[0] in standard):
            return values[0]
        return standard[0] if standard else ""

    def phonetic_classes(self, char: str) -> set[str]:
        return {re.sub(r"[^0-9]", "", v) for v in self.field(char, "kPhonetic").split()} - {""}

    def radical_strokes(self, char: str) -> tuple[str, int] | None:
        value = self.field(char, "kRSUnicode").split()
        if not value:
            return None
        radical, _, strokes = value[0].partition(".")
        return radical.rstrip("'"), int(strokes or 0)

    def cangjie(self, char: str) -> str:
        return self.field(char, "kCangjie")

    def four_corners(self, char: str) -> str:
        return self.field(char, "kFourCornerCode")[:4]

    def total_strokes(self, char: str) -> int:
        value = self.field(char, "kTotalStrokes").split()
        return int(value[0]) if value else 0


def jieba_dictionary(explicit: str | None) -> Path:
    if explicit:
        return Path(explicit)
    spec = importlib.util.find_spec("jieba")
    if spec and spec.origin:
        return Path(spec.origin).parent / "dict.txt"
    return Path("/usr/lib/python3/dist-packages/jieba/dict.txt")


def load_jieba(path: Path) -> dict[str, tuple[int, str]]:
    words = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            parts = line.split()
            if len(parts) >= 2:
                words[parts[0]] = (int(parts[1]), parts[2] if len(parts) > 2 else "")
    return words


def load_words(path: Path, wanted: set[str], jieba: dict[str, tuple[int, str]]):
    """Index of common words by character: char -> [(word, syllables, frequency)]."""
    data = json.loads(path.read_text(encoding="utf-8"))
    index: dict[str, list[tuple[str, list[str], int]]] = {}
    for word, (pinyin, _) in data.items():
        if not 2 <= len(word) <= 4 or not any(c in wanted for c in word):
            continue
        entry = jieba.get(word)
        if entry is None or entry[1] in PROPER_NOUNS or entry[0] < COMMON or word in EXCLUDED_WORDS:
            continue
        syllables = unicodedata.normalize("NFC", pinyin).split()
        if len(syllables) != len(word):
            continue
        for c in set(word):
            if c in wanted:
                index.setdefault(c, []).append((word, syllables, entry[0]))
    return index


# ---------------------------------------------------------------- suggestions


class Suggester:
    def __init__(self, records: list[Record], unihan: Unihan, words, jieba, facts: dict[str, Facts]):
        self.records = records
        self.facts = facts
        self.unihan = unihan
        self.words = words
        self.char_frequency = {w: f for w, (f, _) in jieba.items() if len(w) == 1}
        self.first_seen: dict[str, int] = {}
        lesson_order: dict[tuple, int] = {}
        for r in records:
            lesson_order.setdefault(r.lesson_key(), len(lesson_order))
        self.lesson_order = lesson_order
        for r in records:
            if r.type == 1:
                self.first_seen.setdefault(r.character, lesson_order[r.lesson_key()])
        # Sound and shape of every character of the library, looked up once.
        self.sounds: dict[str, set[tuple[str, int]]] = {}
        for r in records:
            if r.type == 1:
                self.sounds.setdefault(r.character, set()).add(split_tone(r.pinyin))
        self.shapes = {c: (unihan.phonetic_classes(c), unihan.radical_strokes(c), unihan.total_strokes(c),
                           unihan.cangjie(c), unihan.four_corners(c))
                       for c in self.sounds}
        self.look_alike_cache: dict[str, dict[str, int]] = {}

    def met(self, char: str, record: Record) -> bool:
        seen = self.first_seen.get(char)
        return seen is not None and seen <= self.lesson_order[record.lesson_key()]

    def phrases(self, record: Record) -> str:
        reading = record.pinyin
        chosen: list[tuple] = []
        for word, syllables, frequency in self.words.get(record.character, []):
            positions = [i for i, c in enumerate(word) if c == record.character]
            if not any(syllable_matches(syllables[i], reading, record.character) for i in positions):
                continue
            known = all(self.met(c, record) or c == record.character for c in word)
            in_library = all(c in self.sounds for c in word)
            # Frequent words first; words of characters met so far and words
            # of two characters weigh more; words with characters beyond the
            # library come only when there are too few others.
            weight = frequency * (KNOWN_BONUS if known else 1) / (1 if len(word) == 2 else 3 if len(word) == 3 else 6)
            chosen.append((not in_library, -weight, word))
        chosen.sort()
        picked: list[str] = []
        for beyond, _, word in chosen:
            if len(picked) == 3 or (beyond and len(picked) >= 2):
                break
            if any(word in p or p in word for p in picked):
                continue
            if len("，".join(picked + [word])) > MAX_PHRASES_CHARS:
                break
            picked.append(word)
        return "，".join(picked)

    def look_alike(self, char: str) -> dict[str, int]:
        """Characters of the library that look like char, with their score."""
        if char not in self.look_alike_cache:
            scores = {c: shape_score(self.shapes[char], shape) for c, shape in self.shapes.items() if c != char}
            if self.facts and char in self.facts:
                # The checker's rule decides; the score only ranks.
                self.look_alike_cache[char] = {
                    c: score + 1 for c, score in scores.items()
                    if c in self.facts and looks_alike(char, self.facts[char], c, self.facts[c])}
            else:
                self.look_alike_cache[char] = {c: score for c, score in scores.items() if score >= 2}
        return self.look_alike_cache[char]

    def similar(self, record: Record) -> str:
        char, reading = record.character, record.pinyin
        plain, tone = split_tone(reading)

        def rank(c: str):
            return (not self.met(c, record), -self.char_frequency.get(c, 0))

        same_sound, tone_variant, near_sound = set(), set(), set()
        for c, sounds in self.sounds.items():
            if c == char:
                continue
            for o_plain, o_tone in sounds:
                if o_plain == plain and o_tone == tone:
                    same_sound.add(c)
                elif o_plain == plain:
                    tone_variant.add(c)
                elif near_key(o_plain) == near_key(plain):
                    near_sound.add(c)
        look_alike = self.look_alike(char)
        picked: list[str] = []

        def take(candidates, count: int, key=rank):
            for c in sorted(candidates, key=key):
                if count == 0 or len(picked) == MAX_SIMILAR:
                    return
                if c not in picked:
                    picked.append(c)
                    count -= 1

        take(look_alike, 2, key=lambda c: (-look_alike[c],) + rank(c))
        take(same_sound, 1)
        take(tone_variant | near_sound, 1)
        take(same_sound | tone_variant | near_sound, MAX_SIMILAR)
        return "，".join(picked)


# ---------------------------------------------------------------- source table


def read_table(path: Path) -> list[Record]:
    if not path.exists():
        return []
    records = []
    columns: list[str] = []
    for number, raw in enumerate(path.read_text(encoding="utf-8-sig").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        cells = raw.split("\t")
        if not columns:
            columns = [c.strip() for c in cells]
            continue
        value = dict(zip(columns, cells))
        records.append(Record(grade=int(value["年级"]), term=int(value["学期"]), unit=int(value["单元"]),
                              lesson=value["课"], table=int(value["表12"]), character=value["生字"],
                              pinyin=value.get("拼音", ""), phrases=value.get("组词", ""),
                              sentence=value.get("造句", ""), similar=value.get("相近字", ""),
                              type=int(value.get("Type") or 0), difficult=int(value.get("难字") or 0), line=number))
    return records


def read_sentences(paths: list[Path]) -> dict[tuple, tuple[str, str]]:
    """(生字, 拼音) -> (组词, 造句) from sentence files, and the same under
    (年级, 学期, 生字, 拼音) for a file named after its term ("3-1.tsv"), so that a
    character of the 写字表 of two terms can have a sentence in each."""
    written: dict[tuple, tuple[str, str]] = {}
    for path in paths:
        term = re.fullmatch(r"(\d)-(\d)", path.stem)
        for number, raw in enumerate(path.read_text(encoding="utf-8-sig").splitlines(), 1):
            if not raw.strip() or raw.startswith("#"):
                continue
            cells = [c.strip() for c in raw.split("\t")]
            if len(cells) != 4 or not cells[0] or not cells[1] or not cells[3]:
                raise SystemExit(f"{path}:{number}: expected 生字 拼音 组词 造句, tab-separated")
            key = (cells[0], unicodedata.normalize("NFC", cells[1]))
            written.setdefault(key, (cells[2], cells[3]))
            if term:
                written[(int(term.group(1)), int(term.group(2))) + key] = (cells[2], cells[3])
    return written


def read_comment(path: Path) -> list[str]:
    """The lines of a comment file, each written as a '#' line of the table."""
    lines = []
    for raw in path.read_text(encoding="utf-8").splitlines():
        text = raw.rstrip()
        lines.append(text if text.startswith("#") else ("# " + text).rstrip())
    return lines


def format_table(records: list[Record], comment: list[str] = TABLE_COMMENT) -> str:
    lines = comment + ["\t".join(HEADER)]
    for r in records:
        lines.append("\t".join(str(v) for v in (r.grade, r.term, r.unit, r.lesson, r.table, r.character, r.pinyin,
                                                  r.phrases, r.sentence, r.similar, r.type, r.difficult)))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- main


def main() -> int:
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("table", type=Path, help="the source table to fill (data/library.tsv)")
    parser.add_argument("--curriculum", type=Path, default=here.parent / "data" / "curriculum.txt")
    parser.add_argument("--comment", type=Path,
                        help="text file with the comment written above the table's header"
                             " (default: the default library's)")
    parser.add_argument("--unihan", type=Path, default=Path("/usr/share/unicode"))
    parser.add_argument("--jieba-dict")
    parser.add_argument("--words", type=Path,
                        default=here / "node_modules" / "@pinyin-pro" / "data" / "json" / "complete.json")
    parser.add_argument("--checks", type=Path, default=here.parent / "data" / "checks" / "characters.tsv",
                        help="the checker's character data (tools/libcheckdata.py); its look-alike rule is kept")
    parser.add_argument("--refresh", action="append", default=[], choices=sorted(FIELDS), metavar="FIELD",
                        help="replace kept values of this field (拼音, 组词 or 相近字); may be repeated")
    parser.add_argument("--sentences", type=Path, action="append", default=[], metavar="FILE",
                        help="hand-written 组词 and 造句 of 表2 characters (生字 拼音 组词 造句, tab-separated);"
                             " may be repeated")
    parser.add_argument("--dry-run", action="store_true", help="report only, write nothing")
    args = parser.parse_args()
    if "造句" in args.refresh:
        parser.error("造句 is written by hand and never suggested")

    for needed, package in ((args.unihan, "Debian unicode-data"), (args.words, "npm @pinyin-pro/data")):
        if not needed.exists():
            parser.error(f"{needed} is missing: install {package}")
    jieba_path = jieba_dictionary(args.jieba_dict)
    if not jieba_path.exists():
        parser.error(f"{jieba_path} is missing: install Debian python3-jieba")

    unihan = Unihan(args.unihan)
    jieba = load_jieba(jieba_path)
    records = parse_curriculum(args.curriculum)
    kept = {r.key(): r for r in read_table(args.table)}
    report: list[str] = []

    for r in records:
        if r.type != 1:
            continue
        if not unihan.data.get(r.character):
            report.append(f"{args.curriculum}:{r.line}: {r.character} is not a known character")
        readings = unihan.readings(r.character)
        old = kept.get(r.key())
        if not r.given_reading:
            if old and old.pinyin and "拼音" not in args.refresh:
                r.pinyin = old.pinyin
            else:
                r.pinyin = unihan.usual_reading(r.character)
            if len(readings) > 1:
                report.append(f"{args.curriculum}:{r.line}: {r.character} has readings {' '.join(readings)};"
                              f" took {r.pinyin}")
        elif readings and not any(split_tone(x)[0] == split_tone(r.pinyin)[0] for x in readings):
            report.append(f"{args.curriculum}:{r.line}: {r.character}({r.pinyin}) is not among {' '.join(readings)}")

    written = read_sentences(args.sentences)
    words = load_words(args.words, {r.character for r in records if r.type == 1}, jieba)
    suggester = Suggester(records, unihan, words, jieba, load_facts(args.checks))
    for r in records:
        old = kept.pop(r.key(), None)
        if old:
            r.sentence, r.difficult = old.sentence, old.difficult
            if "组词" not in args.refresh:
                r.phrases = old.phrases
            if "相近字" not in args.refresh:
                r.similar = old.similar
        if r.type != 1:
            continue
        reading = unicodedata.normalize("NFC", r.pinyin)
        own = (written.get((r.grade, r.term, r.character, reading)) or written.get((r.character, reading))
               if r.table == 2 else None)
        if own:
            own_phrases, own_sentence = own
            if not r.phrases and own_phrases:
                r.phrases = own_phrases
            if not r.sentence:
                r.sentence = own_sentence
        if not r.phrases:
            r.phrases = suggester.phrases(r)
            if r.phrases.count("，") < 1:
                report.append(f"{args.curriculum}:{r.line}: {r.character}({r.pinyin}) has few words: {r.phrases or '-'}")
        if not r.similar:
            r.similar = suggester.similar(r)
        if r.table == 2 and not r.sentence:
            report.append(f"{args.curriculum}:{r.line}: {r.character}({r.pinyin}) 表2 has no 造句 yet")
    for old in kept.values():
        report.append(f"{args.table}:{old.line}: {old.character} of {old.lesson_key()} is not in the curriculum;"
                      " dropped")

    for line in report:
        print(line, file=sys.stderr)
    if not args.dry_run:
        comment = read_comment(args.comment) if args.comment else TABLE_COMMENT
        args.table.write_text(format_table(records, comment), encoding="utf-8")
    print(f"{len(records)} records, {len(report)} notes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
