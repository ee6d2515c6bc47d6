#!/usr/bin/env python3
"""Runs kestrane-cm over a grid of command lines and settings files and writes
what it printed to cm_cases.jsonl, one case per line.

    python3 tests/golden/make_cm_cases.py build/default/tools/cm/kestrane-cm

Strings in the file stand for bytes: UTF-8, except that \\udc80..\\udcff
stand for single raw bytes 0x80..0xff (Python's surrogateescape), so that
8-bit settings files and arguments survive the trip through JSON.
"""
import datetime
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "cm_cases.jsonl")
RAW = "surrogateescape"

# The daylight-saving days of the program's calendar (1 = 1 January), 1993 to 1997.
SWITCH_DAYS = {
    "US": ([94, 93, 92, 98, 96], [304, 303, 302, 301, 299]),
    "UK": ([87, 86, 85, 84, 82], [297, 296, 295, 301, 299]),
    "Europe": ([87, 86, 85, 84, 82], [269, 268, 267, 266, 271]),
}
MODES = ["Manual", "US", "UK", "Europe", "none"]


def ini(*lines, section="[Kestrane]", eol="\n"):
    return eol.join([section, *lines]) + eol


def dst_lines(mode, daylight):
    flags = {m: 1 if m == mode else 0 for m in MODES[:4]}
    return [f"DaylightSavingsTime={daylight}"] + [f"DST_RB_{m}={flags[m]}" for m in MODES[:4]]


def at(text):
    return ["--at", text]


def project_version():
    with open(os.path.join(HERE, "..", "..", "CMakeLists.txt"), encoding="utf-8") as f:
        for line in f:
            if "project(" in line and "VERSION" in line:
                major, minor = line.split("VERSION")[1].split()[0].rstrip(")").split(".")[:2]
                return major, minor
    raise SystemExit("no project version in CMakeLists.txt")


# The classic grid runs on a file of this version that names no zone or
# ephemeris: the program's stored defaults (zone row 5 with US summer time,
# the classic method). Without a file kestrane-cm starts as a first run would
# (the computer's zone and the precise ephemeris): the default- cases.
SEED_INI = "[Kestrane]\nVersionMajor={}\nVersionMinor={}\n".format(*project_version())


class Grid:
    def __init__(self, binary):
        self.binary = binary
        self.cases = []
        self.names = set()

    def add(self, name, args, ini_text=None, env=None, seed=True):
        if name in self.names:
            raise SystemExit(f"duplicate case name {name}")
        self.names.add(name)
        if seed and ini_text is None and not any(a == "--ini" or a.startswith("--ini=") for a in args):
            args = ["@INI"] + list(args)
            ini_text = SEED_INI
        case = {"name": name, "args": list(args), "ini": ini_text}
        if env is not None:
            case["env"] = env
        self.cases.append(case)
        return case

    def run(self, case):
        with tempfile.TemporaryDirectory() as scratch:
            work = os.path.join(scratch, "work")
            os.mkdir(work)
            args = []
            for arg in case["args"]:
                if arg == "@INI":
                    path = os.path.join(scratch, "KESTRANE.INI")
                    with open(path, "wb") as f:
                        f.write(case["ini"].encode("utf-8", RAW))
                    args += ["--ini", path]
                else:
                    args.append(arg)
            env = {"TZ": "UTC"}
            env.update(case.get("env", {}))
            done = subprocess.run([self.binary] + args, cwd=work, env=env, capture_output=True)
        return done.returncode, done.stdout.decode("utf-8", RAW), done.stderr.decode("utf-8", RAW)

    def field(self, args, key, ini_text=None):
        if ini_text is None:
            args, ini_text = ["@INI"] + args, SEED_INI
        status, out, _ = self.run({"args": args + ["--json"], "ini": ini_text})
        assert status == 0, args
        return json.loads(out)[key]


def stamp(moment):
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def add_dates(g):
    # One instant about every two years, month, day and time all moving.
    for i, year in enumerate(range(1901, 2100, 2)):
        moment = datetime.datetime(year, 1 + (i * 5) % 12, 1 + (i * 11) % 28, (i * 7) % 24, (i * 13) % 60, (i * 29) % 60)
        g.add(f"date-{stamp(moment)}", at(stamp(moment)) + ["--json"])
        if i % 4 == 0:
            g.add(f"date-{stamp(moment)}-utc", at(stamp(moment)) + ["--ut-offset", "0"])
    edges = ["1901-01-01 00:00:00", "1901-12-31 23:59:59", "1904-02-29 12:00:00", "1950-01-01 00:00:00",
             "1969-12-31 23:59:59", "1970-01-01 00:00:00", "1996-02-29 00:00:00", "1999-12-31 23:59:59",
             "2000-01-01 00:00:00", "2000-02-29 23:59:59", "2000-12-31 12:00:00", "2038-01-19 03:14:08",
             "2024-02-29 06:30:00", "2096-02-29 18:00:00", "2099-01-01 00:00:00", "2099-12-31 23:59:59"]
    for text in edges:
        g.add(f"edge-{text}", at(text) + ["--json"])
        g.add(f"edge-{text}-lines", at(text))
    # Beyond the years the program was made for, as the tool takes them today.
    for text in ["0001-01-01 00:00:00", "1582-10-10 12:00:00", "1900-02-28 23:59:59", "2100-03-01 00:00:00",
                 "9999-12-31 23:59:59"]:
        g.add(f"far-{text}", at(text) + ["--json"])


def add_zones(g):
    settings = [
        ("off", "US", 0, "1995-07-01 10:00:00"),
        ("manual", "Manual", 1, "1995-01-15 22:30:00"),
        ("us-summer", "US", 1, "1995-07-01 10:00:00"),
        ("uk-winter", "UK", 1, "1994-12-01 04:15:00"),
        ("europe-summer", "Europe", 1, "1996-08-15 16:45:00"),
        ("none-spring", "none", 1, "1997-05-01 08:00:00"),
        ("us-outside", "US", 1, "2005-01-15 13:20:00"),
    ]
    for row in range(25):
        for label, mode, daylight, when in settings:
            text = ini(f"TimeZoneSelection={row}", *dst_lines(mode, daylight))
            g.add(f"zone-{row:02d}-{label}", ["@INI"] + at(when) + ["--json"], text)


def add_daylight(g):
    k = 0
    for region, (firsts, lasts) in SWITCH_DAYS.items():
        for index, year in enumerate(range(1993, 1998)):
            for edge, day in (("first", firsts[index]), ("last", lasts[index])):
                for delta in (-1, 0, 1):
                    date = datetime.date(year, 1, 1) + datetime.timedelta(days=day - 1 + delta)
                    when = f"{date.isoformat()} {(k * 5) % 24:02d}:{(k * 17) % 60:02d}:00"
                    row = (k * 7) % 25
                    k += 1
                    tag = f"{region}-{year}-{edge}{delta:+d}"
                    for mode in ("US", "UK", "Europe", "none"):
                        text = ini(f"TimeZoneSelection={row}", *dst_lines(mode, 1))
                        g.add(f"dst-{tag}-{mode}", ["@INI"] + at(when) + ["--json"], text)
                    text = ini(f"TimeZoneSelection={row}", *dst_lines(region, 0))
                    g.add(f"dst-{tag}-{region}-off", ["@INI"] + at(when) + ["--json"], text)
                    if delta == 0:
                        for daylight in (0, 1):
                            text = ini(f"TimeZoneSelection={row}", *dst_lines("Manual", daylight))
                            g.add(f"dst-{tag}-Manual{daylight}", ["@INI"] + at(when) + ["--json"], text)
    for year in (1901, 1992, 1998, 2026):
        for mode in MODES:
            for daylight in (0, 1):
                text = ini("TimeZoneSelection=13", *dst_lines(mode, daylight))
                g.add(f"dst-outside-{year}-{mode}{daylight}", ["@INI"] + at(f"{year}-07-04 12:00:00") + ["--json"],
                      text)


def transit_instants(g, day):
    """Instants on day whose next transit is 0, 1, 59, 60 and 61 minutes away."""
    found = {}
    for want in (0, 1, 59, 60, 61):
        moment = datetime.datetime.fromisoformat(f"{day} 06:00:00")
        for _ in range(60):
            minutes = g.field(at(stamp(moment)) + ["--ut-offset", "0"], "transit_minutes")
            if minutes == want:
                break
            # Far off: jump by the difference; close: creep up on it by 20 seconds.
            if abs(minutes - want) > 2:
                moment += datetime.timedelta(minutes=minutes - want)
            else:
                moment += datetime.timedelta(seconds=20 if minutes > want else -20)
        else:
            raise SystemExit(f"no instant with transit {want} on {day}")
        found[want] = stamp(moment)
    return found


TEMPLATE_CODES = ["~C", "~c", "~D", "~d", "~O", "~o", "~h", "~M", "~m", "~W", "~w", "~Y", "~y", "~1", "~2",
                  "~A", "~a", "~P", "~p", "~N", "~n", "~T", "~t"]
TEMPLATE_MIXES = [
    "Mars C.M.=~C", "~1~a", "~2 ~A", "~1~P", "~1~p", "~A~1", "~T~1~a", "~t~2~p", "~T~A", "~T~1 ~T~2",
    "~N ~T~1~A", "~n ~t~2~p", "Mars ~N", "~N~N", "~n~1~a", "~N, ~1~a now", "~W ~D~o ~m ~y ~2 ~C ~n ~T~1~a",
    "~c deg at ~2", "CM ~C / ~c",
]
ODD_TEMPLATES = {
    "unknown-x": "~x", "unknown-Z": "A~ZB", "unknown-digit": "~0~3~9", "unknown-blank": "a~ b",
    "double-tilde": "~~", "double-tilde-C": "~~C", "triple-tilde": "~~~C", "trailing-tilde": "abc~",
    "lone-tilde": "~", "code-then-tilde": "~C~", "percent": "100% ~C %s%d", "tab": "\t~C",
    "newline": "~C\nnext", "quote": "\"~C\" \\ back", "plain": "Plain title", "blank": " ", "empty": "",
    "spaces-around": "  ~C  ",
}


def add_titles(g):
    base = "1996-03-14"
    instants = {"0000": f"{base} 00:00:00", "0030": f"{base} 00:30:15", "1159": f"{base} 11:59:59",
                "1200": f"{base} 12:00:00", "1307": f"{base} 13:07:42", "2330": f"{base} 23:30:00"}
    for label, when in transit_instants(g, base).items():
        instants[f"transit{label}"] = when
    for code in TEMPLATE_CODES + TEMPLATE_MIXES:
        for label, when in instants.items():
            g.add(f"title-{code}-{label}", at(when) + ["--ut-offset", "0", "--template", code, "--json"])
    for label, template in ODD_TEMPLATES.items():
        g.add(f"title-{label}", at(f"{base} 09:15:00") + ["--template", template, "--json"])
        g.add(f"title-{label}-lines", at(f"{base} 09:15:00") + ["--template", template])

    # Calendar codes on every day of a 31-day month and in every month.
    for day in range(1, 32):
        g.add(f"title-calendar-1997-01-{day:02d}", at(f"1997-01-{day:02d} 07:00:00") +
              ["--template", "~W ~w ~D~o ~d~O ~M ~m ~h ~Y ~y", "--json"])
    for month in range(1, 13):
        g.add(f"title-calendar-2009-{month:02d}", at(f"2009-{month:02d}-{month + 10} 17:05:00") +
              ["--template", "~W ~w ~D~o ~M ~m ~h ~Y ~y", "--json"])
    for year in (1901, 1909, 1910, 1999, 2000, 2005, 2099):
        g.add(f"title-year-{year}", at(f"{year}-06-30 12:00:00") + ["--template", "~Y/~y", "--json"])

    # Lengths around the 59-character field and the 60-character caption.
    lengths = {
        "expands-to-60": "x" * 56 + "~Y",
        "expands-to-61": "x" * 57 + "~Y",
        "template-59": "y" * 57 + "~C",
        "template-60": "y" * 58 + "~C",
        "template-70": "z" * 60 + "~C" + "z" * 8,
        "template-100-plain": "p" * 100,
        "months-overflow": "~M" * 14,
        "months-over-60": "~M~M~M~M~M~M~M",
        "transit-words-long": "~N ~N ~N ~N ~N",
        "degree-59": "\u00b0" * 59 + "~C",
    }
    for label, template in lengths.items():
        g.add(f"title-{label}", at("2009-09-30 21:45:00") + ["--template", template, "--json"])

    # Text beyond ASCII: UTF-8 converted to the program's 8-bit text, raw bytes taken as they are.
    high = {
        "utf8-degree": "\u00b0~c\u00b0", "raw-degree": "\udcb0~c\udcb0", "euro": "\u20ac ~C", "omega": "\u03a9 ~C",
        "cjk": "\u65e5\u672c ~C", "mixed-raw": "\u00b0\udcb0~C", "latin1": "Ma\u00dfe \u00e9t\u00e9 ~C",
        "c1-raw": "\udc81\udc8d ~C", "emoji": "\U0001f534 ~C",
    }
    for label, template in high.items():
        g.add(f"title-{label}", at("2001-11-11 11:11:11") + ["--template", template, "--json"])
        g.add(f"title-{label}-lines", at("2001-11-11 11:11:11") + ["--template", template])

    # The same templates read from the settings file.
    from_file = {
        "codes": "~W ~D~o ~M ~Y ~2 ~c ~N", "transit": "~T~1~a ~n", "plain": "Kestrane",
        "raw-degree": "CM \udcb0~c\udcb0", "utf8-degree": "CM \u00b0~c", "trailing-tilde": "CM ~C~",
        "double-tilde": "~~~C", "long-70": "w" * 60 + "~C" + "w" * 8, "long-59": "v" * 57 + "~C",
        "overflow": "~M" * 14, "blank-around": "   ~C   ", "quoted": "\"~C\"", "quoted-blanks": "\"  ~C  \"",
        "empty": "", "unknown": "~q~Q~C",
    }
    for label, template in from_file.items():
        text = ini(f"IconTitle={template}")
        for when in ("1995-05-05 05:05:05", "2012-12-21 21:12:00"):
            g.add(f"title-ini-{label}-{when[:4]}", ["@INI"] + at(when) + ["--json"], text)
    g.add("title-ini-then-template", ["@INI"] + at("2012-12-21 21:12:00") + ["--template", "~c", "--json"],
          ini("IconTitle=~W ~C"))
    g.add("title-ini-then-empty-template", ["@INI"] + at("2012-12-21 21:12:00") + ["--template", "", "--json"],
          ini("IconTitle=~W ~C"))


def add_settings_files(g):
    files = {
        "empty": "",
        "section-only": "[Kestrane]\n",
        "reverse": ini("RBNormal=0", "RBReverse=1"),
        "neither-direction": ini("RBNormal=0", "RBReverse=0"),
        "both-directions": ini("RBNormal=1", "RBReverse=1"),
        "zone-25": ini("TimeZoneSelection=25"),
        "zone-minus-1": ini("TimeZoneSelection=-1", "DaylightSavingsTime=0"),
        "zone-65549": ini("TimeZoneSelection=65549", "DaylightSavingsTime=0"),
        "zone-long-digits": ini("TimeZoneSelection=1234567890123"),
        "zone-12abc": ini("TimeZoneSelection=  12abc", "DaylightSavingsTime=0"),
        "zone-plus-5": ini("TimeZoneSelection=+5", "DaylightSavingsTime=+0"),
        "zone-minus-0": ini("TimeZoneSelection=-0", "DaylightSavingsTime=-0"),
        "zone-empty": ini("TimeZoneSelection=", "DaylightSavingsTime="),
        "zone-hex": ini("TimeZoneSelection=0x10", "DaylightSavingsTime=1.9"),
        "zone-space-digits": ini("TimeZoneSelection=1 4", "DaylightSavingsTime=0"),
        "daylight-2": ini("TimeZoneSelection=0", "DaylightSavingsTime=2", "DST_RB_Manual=1"),
        "daylight-negative": ini("TimeZoneSelection=0", "DaylightSavingsTime=-1", "DST_RB_Manual=1"),
        "all-regions": ini("TimeZoneSelection=13", "DST_RB_US=1", "DST_RB_UK=1", "DST_RB_Europe=1"),
        "crlf": ini("TimeZoneSelection=13", "DST_RB_US=0", "DST_RB_Europe=1", "IconTitle=~T~2 ~c", eol="\r\n"),
        "cr-only": ini("TimeZoneSelection=13", "IconTitle=~c", eol="\r"),
        "comments": "; settings\n# more\n[Kestrane]\n; zone\nTimeZoneSelection=8 ; Pacific\nIconTitle=~C ;x\n",
        "other-sections": "[Other]\nTimeZoneSelection=0\n[Kestrane]\nTimeZoneSelection=9\n[After]\nIconTitle=no\n",
        "duplicated": ini("TimeZoneSelection=1", "TimeZoneSelection=2", "IconTitle=first ~C", "IconTitle=second ~C"),
        "two-sections": "[Kestrane]\nTimeZoneSelection=3\n[Other]\n[Kestrane]\nTimeZoneSelection=4\nIconTitle=~c\n",
        "lower-case": "[kestrane]\ntimezoneselection=10\nicontitle=lower ~c\n",
        "upper-case": "[KESTRANE]\nTIMEZONESELECTION=11\nRBNORMAL=0\n",
        "blanks-around": "[Kestrane]\n  TimeZoneSelection  =  6  \n IconTitle =  spaced ~C  \n",
        "no-section": "TimeZoneSelection=0\nIconTitle=orphan\n",
        "other-section-only": "[Settings]\nTimeZoneSelection=0\n",
        "bom": "\ufeff[Kestrane]\nTimeZoneSelection=0\nIconTitle=bom ~c\n",
        "no-final-eol": "[Kestrane]\nTimeZoneSelection=2\nIconTitle=~c",
        "garbage": "\udcff\udcfe\x00\x01 garbage ]]] [[[\n=\n==\n",
        "version-old": ini("VersionMajor=1", "VersionMinor=0", "TimeZoneSelection=7"),
        "key-without-value": ini("TimeZoneSelection", "IconTitle"),
        "equals-in-title": ini("IconTitle=a=b ~C"),
        "title-raw-b0": ini("IconTitle=\udcb0~c\udcb0 Mars"),
        "title-utf8": ini("IconTitle=\u00b0~c\u00b0 Mars"),
        "title-70": ini("IconTitle=" + "0123456789" * 7),
    }
    for label, text in files.items():
        for when in ("1995-06-15 12:00:00", "2020-01-31 03:00:00"):
            g.add(f"ini-{label}-{when[:4]}", ["@INI"] + at(when) + ["--json"], text)
        g.add(f"ini-{label}-lines", ["@INI"] + at("1996-10-26 18:00:00"), text)
    g.add("ini-none", at("1995-06-15 12:00:00") + ["--json"], seed=False)
    g.add("ini-reverse-offset", ["@INI"] + at("1995-06-15 12:00:00") + ["--ut-offset", "-3.5", "--json"],
          files["reverse"])


def add_offsets(g):
    values = ["0", "5", "-5", "3.5", "-9.5", "0.25", "0.1", "-0.1", "24", "-24", "+5", "-0", "5.", ".5", "-.5",
              "00012", "23.999999", "1.0", "-24.0", "+0.0", "12.345678901234567"]
    for value in values:
        g.add(f"offset-{value}", at("2003-08-27 10:00:00") + ["--ut-offset", value, "--json"])
    for value in ("-0", "0.1", "3.5", "-13"):
        g.add(f"offset-{value}-lines", at("2003-08-27 10:00:00") + ["--ut-offset", value])
    g.add("offset-joined", ["--ut-offset=-3", "--at=2003-08-27T10:00:00", "--json"])
    g.add("offset-twice", at("2003-08-27 10:00:00") + ["--ut-offset", "2", "--ut-offset", "7", "--json"])
    g.add("offset-with-ini", ["@INI"] + at("2003-08-27 10:00:00") + ["--ut-offset", "1.5", "--json"],
          ini("TimeZoneSelection=20"))


def add_forms(g):
    g.add("form-at-T", ["--at", "2010-10-10T10:10:10", "--json"])
    g.add("form-at-joined", ["--at=2010-10-10 10:10:10"])
    g.add("form-template-joined", ["--at", "2010-10-10 10:10:10", "--template=a=b ~c"])
    g.add("form-at-twice", at("1999-01-01 00:00:00") + at("2010-10-10 10:10:10") + ["--json"])
    g.add("form-json-first", ["--json", "--ut-offset", "-13"] + at("2010-10-10 10:10:10"))
    g.add("form-json-twice", ["--json", "--json"] + at("2010-10-10 10:10:10"))
    g.add("form-ini-twice", ["--ini", "/nonexistent/first.ini", "@INI"] + at("2010-10-10 10:10:10") + ["--json"],
          ini("TimeZoneSelection=0"))
    g.add("form-ini-joined-missing", ["--ini=/nonexistent/KESTRANE.INI"] + at("2010-10-10 10:10:10"))
    g.add("form-help", ["--help"])
    g.add("form-help-short", ["-h"])
    g.add("form-help-with-json", ["--json", "--help"] + at("2010-10-10 10:10:10"))
    g.add("form-help-then-bad", ["--help", "--frobnicate"])
    g.add("form-help-then-bad-at", ["--help", "--at", "soon"])
    for tz in ("America/New_York", "Asia/Kolkata", "Pacific/Chatham", "EST5EDT", ""):
        g.add(f"tz-{tz or 'empty'}", at("1996-04-07 02:30:00") + ["--json"], env={"TZ": tz})
        g.add(f"tz-{tz or 'empty'}-ini", ["@INI"] + at("1996-04-07 02:30:00"), ini("TimeZoneSelection=13"),
              env={"TZ": tz})


def add_bad_inputs(g):
    bad = {
        "at-feb-29-2001": at("2001-02-29 00:00:00"),
        "at-yesterday": at("yesterday"),
        "at-empty": at(""),
        "at-joined-empty": ["--at="],
        "at-hour-24": at("2000-01-01 24:00:00"),
        "at-minute-60": at("2000-01-01 23:60:00"),
        "at-second-60": at("2000-01-01 23:59:60"),
        "at-month-13": at("2000-13-01 00:00:00"),
        "at-day-0": at("2000-01-00 00:00:00"),
        "at-year-0": at("0000-01-01 00:00:00"),
        "at-short-fields": at("2000-1-1 12:00:00"),
        "at-no-seconds": at("2000-01-01 12:00"),
        "at-two-blanks": at("2000-01-01  12:00:00"),
        "at-zone-suffix": at("2000-01-01 12:00:00Z"),
        "at-tab": at("2000-01-01\t12:00:00"),
        "at-newline": at("2000-01-01\n12:00:00"),
        "at-escape": at("\x1b[31mred"),
        "at-raw-byte": at("2000-01-01 12:00:00\udcb0"),
        "at-utf8": at("2000-01-01 12:00:00\u00b0"),
        "at-missing-value": ["--at"],
        "at-then-option": ["--at", "--json"],
        "unknown-long": ["--frobnicate"],
        "unknown-short": ["-j"],
        "unknown-word": ["json"],
        "unknown-json-value": ["--json=1"],
        "unknown-help-value": ["--help=x"],
        "unknown-empty": [""],
        "unknown-dashes": ["--"],
        "unknown-control": ["--x\x07y"],
        "unknown-after-good": at("2000-01-01 12:00:00") + ["--jsn"],
        "offset-missing-value": at("2000-01-01 12:00:00") + ["--ut-offset"],
        "offset-word": ["--ut-offset", "five"],
        "offset-empty": ["--ut-offset", ""],
        "offset-25": ["--ut-offset", "25"],
        "offset-just-over": ["--ut-offset", "-24.0001"],
        "offset-huge": ["--ut-offset", "1e999"],
        "offset-exponent": ["--ut-offset", "1e1"],
        "offset-nan": ["--ut-offset", "nan"],
        "offset-hex": ["--ut-offset", "0x10"],
        "offset-comma": ["--ut-offset", "5,5"],
        "offset-two-dots": ["--ut-offset", "1.2.3"],
        "offset-signs": ["--ut-offset", "+-5"],
        "offset-dash": ["--ut-offset", "-"],
        "offset-dot": ["--ut-offset", "."],
        "offset-blank": ["--ut-offset", " 5"],
        "template-missing-value": at("2000-01-01 12:00:00") + ["--template"],
        "ini-missing-value": ["--ini"],
        "ini-empty": ["--ini", ""],
        "ini-joined-empty": ["--ini="],
        "ini-missing-file": ["--ini", "/nonexistent/KESTRANE.INI"] + at("2000-01-01 12:00:00"),
        "ini-missing-relative": ["--ini", "KESTRANE.INI"] + at("2000-01-01 12:00:00"),
        "ini-directory": ["--ini", "/"] + at("2000-01-01 12:00:00"),
        "ini-two-lines": ["--ini", "/nonexistent/two\nlines"] + at("2000-01-01 12:00:00"),
        "ini-missing-bad-at": ["--ini", "/nonexistent/KESTRANE.INI", "--at", "never"],
    }
    for label, args in bad.items():
        g.add(f"bad-{label}", args)


def raw(data):
    """Bytes as the JSON string that stands for them."""
    return data.decode("utf-8", RAW)


def add_settings_checks(g):
    # Files in other encodings, and texts from the file with control characters.
    text = "[Kestrane]\r\nIconTitle=Mars \u00b0 ~C\r\nTimeZoneSelection=13\r\n"
    g.add("ini-utf16le-lines", ["@INI"] + at("1996-10-26 18:00:00"), raw(b"\xff\xfe" + text.encode("utf-16-le")))
    g.add("ini-utf16be", ["@INI"] + at("1996-10-26 18:00:00") + ["--json"], raw(b"\xfe\xff" + text.encode("utf-16-be")))
    for label, title in [("escape", "\x1b[31mred ~C"), ("c1", "\udc81x\udc9d ~C"), ("del", "a\x7fb ~C")]:
        g.add(f"ini-title-{label}-lines", ["@INI"] + at("1996-10-26 18:00:00"), ini(f"IconTitle={title}"))
        g.add(f"ini-title-{label}", ["@INI"] + at("1996-10-26 18:00:00") + ["--json"], ini(f"IconTitle={title}"))
    # Files refused for their encoding are in tests/cli/kestrane_cm_test.cpp: their
    # message names the scratch path, which differs from run to run.


def add_defaults(g):
    # The same instant, 2026-12-17 09:41:57 UT, read on three computers with no settings file.
    for tz, local in (("UTC", "2026-12-17 09:41:57"), ("Asia/Tokyo", "2026-12-17 18:41:57"),
                      ("America/New_York", "2026-12-17 04:41:57")):
        g.add(f"default-none-{tz}", at(local), env={"TZ": tz}, seed=False)
    g.add("default-empty-file", ["@INI"] + at("2026-12-17 04:41:57"), "", env={"TZ": "America/New_York"})
    g.add("default-junk-file", ["@INI"] + at("2026-12-17 04:41:57"), "junk\n[Other]\nTitle=1\n",
          env={"TZ": "America/New_York"})
    g.add("default-classic", at("2026-12-17 04:41:57") + ["--classic"], env={"TZ": "America/New_York"}, seed=False)
    # The settings keep Eastern time; the computer is in Tokyo: a note on stderr.
    g.add("default-zone-note", ["@INI"] + at("2026-12-17 18:41:57"), ini("TimeZoneSelection=5"),
          env={"TZ": "Asia/Tokyo"})
    # The repeated autumn hour: 06:10 UT is 01:10 EST, the second 01:10 of the night.
    g.add("default-repeated-hour", ["--transits", "155.845772", "--from", "2025-11-01 00:00:00", "--days", "3"],
          env={"TZ": "America/New_York"}, seed=False)
    for reading in ("2016-12-31 23:59:60", "2017-01-01 08:59:60"):
        g.add(f"default-leap-second-{reading[:10]}", at(reading), env={"TZ": "Asia/Tokyo"}, seed=False)
    g.add("default-leap-second-utc", at("2016-12-31 23:59:60") + ["--ut-offset", "0"], seed=False)
    g.add("default-no-leap-second", at("2016-12-30 23:59:60") + ["--ut-offset", "0"], seed=False)


def add_nights(g):
    # The night at sites north, south, east and west, and past the polar circles.
    tokyo = ["--site", "35.68,139.69", "--ut-offset", "-9"]
    g.add("night-tokyo-syrtis", ["--night", "2026-12-22"] + tokyo + ["--target", "Syrtis Major"])
    g.add("night-tokyo-syrtis-json", ["--night", "2026-12-22"] + tokyo + ["--target", "Syrtis Major", "--json"])
    g.add("night-sydney-json", ["--night", "2027-02-19", "--site", "-33.87,151.21", "--ut-offset", "-10",
                                "--target", "0", "--within", "45", "--min-altitude", "20", "--json"])
    g.add("night-los-angeles", ["--night=2027-02-19", "--site", "34.05,-118.24", "--ut-offset", "8",
                                "--target", "Mare Acidalium"])
    g.add("night-tromso-polar-night-json", ["--night", "2026-12-22", "--site", "69.65,18.96", "--ut-offset", "-1",
                                            "--json"])
    g.add("night-tromso-polar-day", ["--night", "2026-06-21", "--site", "69.65,18.96", "--ut-offset", "-1"])
    g.add("night-mcmurdo-mars-never-sets-json", ["--night", "2031-05-04", "--site", "-77.85,166.67",
                                                 "--ut-offset", "-12", "--json"])
    g.add("night-mcmurdo-mars-never-rises", ["--night", "2025-03-15", "--site", "-77.85,166.67", "--ut-offset", "-12"])
    g.add("night-help", ["--night", "--help"])
    g.add("transits-within", ["--transits", "Syrtis Major", "--from", "2026-12-20 12:00:00", "--days", "3"] + tokyo
          + ["--within", "30"])
    g.add("transits-within-json", ["--transits", "290", "--from", "2026-12-20 12:00:00", "--days", "2"] + tokyo
          + ["--within", "20", "--json"])
    g.add("transits-observable-windows", ["--transits", "290", "--from", "2026-12-20 12:00:00", "--days", "5",
                                          "--observable"] + tokyo)
    g.add("bad-night-date", ["--night", "2026-02-30"] + tokyo)
    g.add("bad-night-no-site", ["--night", "2026-12-22", "--ut-offset", "-9"])
    g.add("bad-night-within", ["--night", "2026-12-22"] + tokyo + ["--target", "290", "--within", "180"])
    g.add("bad-night-within-without-target", ["--night", "2026-12-22"] + tokyo + ["--within", "20"])
    g.add("bad-night-target", ["--night", "2026-12-22"] + tokyo + ["--target", "Atlantis"])
    g.add("bad-night-at", ["--night"] + tokyo + at("2026-12-22 20:00:00"))
    g.add("bad-night-year", ["--night", "2100-12-31"] + tokyo)
    g.add("bad-target-without-night", ["--target", "290"])
    g.add("bad-ics-folder", ["--transits", "290", "--from", "2026-12-20 12:00:00", "--ics", "/nonexistent/plan.ics"]
          + tokyo)
    tromso_summer = ["--transits", "290", "--from", "2026-06-20 12:00:00", "--days", "30", "--site", "69.65,18.96",
                     "--ut-offset", "-1", "--within", "20", "--observable"]
    g.add("transits-empty-next-window", tromso_summer)
    g.add("bad-ics-nothing-to-write", tromso_summer + ["--ics", "/nonexistent/plan.ics"])
    g.add("bad-csv-nothing-to-write", tromso_summer + ["--csv", "/nonexistent/plan.csv"])


def add_observers(g):
    # The precise numbers at the readings pinned against libastro in
    # tests/data/ephem_mars_physical.csv, and at both ends of the years.
    for reading in ("1975-03-10 06:00:00", "1999-05-01 12:34:56", "2010-05-01 00:00:00", "2018-07-27 20:07:00",
                    "2026-12-16 17:29:57", "1901-03-04 05:06:07", "2099-10-11 12:13:14"):
        g.add(f"precise-{reading}", at(reading) + ["--precise", "--ut-offset", "0"])
        g.add(f"precise-{reading}-json", at(reading) + ["--precise", "--ut-offset", "0", "--json"])
    # Transits over the sites of tests/data/ephem_sky_altitudes.csv, east and
    # west, north and south, with the observable ones alone as well.
    sites = (("new-york", "166.0", "2026-12-18 08:40:00", "5", "40.7128,-74.0060", "15"),
             ("tokyo", "269.0", "2026-12-20 17:00:00", "4", "35.6895,139.6917", "60"),
             ("sydney", "12.1", "2018-07-25 17:30:00", "4", "-33.8688,151.2093", "15"),
             ("cape-town", "22.0", "2003-08-27 01:00:00", "4", "-33.9249,18.4241", "15"),
             ("reykjavik", "195.2", "2020-10-12 23:00:00", "4", "64.1466,-21.9426", "29"))
    for name, longitude, start, days, site, least in sites:
        plan = ["--transits", longitude, "--from", start, "--ut-offset", "0", "--days", days, "--site", site,
                "--min-altitude", least]
        g.add(f"transits-{name}", plan)
        g.add(f"transits-{name}-json", plan + ["--json"])
        g.add(f"transits-{name}-observable", plan + ["--observable", "--json"])
    g.add("transits-feature-local", ["--transits", "Syrtis Major", "--from", "2026-12-18 20:00:00", "--ut-offset", "-9",
                                     "--days", "3", "--site", "35.6895,139.6917"])
    g.add("transits-site-from-settings", ["@INI", "--transits", "0", "--from", "2026-12-18 00:00:00", "--ut-offset", "0",
                                          "--days", "2"],
          ini("SiteKnown=1", "SiteLatitude=-3387", "SiteLongitude=15121", "SiteMinimumAltitude=20"))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    g = Grid(os.path.abspath(sys.argv[1]))
    for add in (add_dates, add_zones, add_daylight, add_titles, add_settings_files, add_offsets, add_forms,
                add_bad_inputs, add_settings_checks, add_defaults, add_nights, add_observers):
        add(g)
    with open(OUTPUT, "w", encoding="ascii", newline="\n") as out:
        for case in g.cases:
            case["status"], case["stdout"], case["stderr"] = g.run(case)
            out.write(json.dumps(case, ensure_ascii=True) + "\n")
    print(f"{len(g.cases)} cases written to {OUTPUT}")


if __name__ == "__main__":
    main()
