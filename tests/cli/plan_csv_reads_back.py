#!/usr/bin/env python3
"""kestrane-cm --transits --csv read back with Python's csv module, as a
spreadsheet or a script reads it: one header, every record as wide, local
times that are UT on the zone's clock, and the site; then every value against
the tool's own --json listing of the same plan, with the settings' site and
its name.

Usage: plan_csv_reads_back.py KESTRANE_CM
"""
import csv
import datetime
import json
import os
import subprocess
import sys
import tempfile
import zoneinfo

HEADER = ["target", "longitude", "transit_ut", "transit_local", "mars_altitude", "sun_altitude",
          "observable_at_transit", "window_from_ut", "window_to_ut", "best_ut", "best_local", "best_altitude",
          "best_distance", "local_zone", "window_from_local", "window_to_local", "site", "site_latitude",
          "site_longitude"]
# UT beside local time: each pair of columns names the same moment.
PAIRS = [("transit_ut", "transit_local"), ("best_ut", "best_local"), ("window_from_ut", "window_from_local"),
         ("window_to_ut", "window_to_local")]


def read_plan(tool, zone, days):
    with tempfile.TemporaryDirectory() as folder:
        settings = os.path.join(folder, "KESTRANE.INI")
        open(settings, "w").close()
        path = os.path.join(folder, "plan.csv")
        run = subprocess.run([tool, "--ini", settings, "--transits", "Syrtis Major", "--from", "2027-03-20 12:00:00",
                              "--days", str(days), "--site", "48.85,2.35", "--zone", zone, "--within", "40", "--csv",
                              path], capture_output=True, text=True, env={"TZ": "UTC"})
        if run.returncode != 0:
            sys.exit(f"kestrane-cm failed: {run.stderr}")
        with open(path, newline="", encoding="utf-8") as f:
            raw = f.read()
        if raw.count("\r\n") != raw.count("\n"):
            sys.exit("not every line ends in CRLF")
        return list(csv.reader(raw.splitlines(keepends=True)))


def check(tool):
    zone = "Europe/Paris"  # over the change to summer time on 28 March
    records = read_plan(tool, zone, 14)
    if records[0] != HEADER:
        sys.exit(f"header {records[0]}")
    rows = records[1:]
    if len(rows) < 10:
        sys.exit(f"only {len(rows)} records")
    clock = zoneinfo.ZoneInfo(zone)
    offsets = set()
    for number, row in enumerate(rows, 2):
        if len(row) != len(HEADER):
            sys.exit(f"record {number} has {len(row)} fields")
        record = dict(zip(HEADER, row))
        if record["local_zone"] != zone or record["site_latitude"] != "48.8500" or record["site_longitude"] != "2.3500":
            sys.exit(f"record {number}: zone or site {row}")
        for ut, local in PAIRS:
            if not record[ut]:
                continue
            moment = datetime.datetime.fromisoformat(record[ut]).replace(tzinfo=datetime.timezone.utc)
            shown = moment.astimezone(clock)
            offsets.add(shown.utcoffset())
            if shown.strftime("%Y-%m-%d %H:%M:%S") != record[local]:
                sys.exit(f"record {number}: {ut} {record[ut]} is not {local} {record[local]}")
    if len(offsets) != 2:
        sys.exit(f"the plan should cross the change of the clocks: {offsets}")


def run_tool(tool, folder, settings_text, arguments):
    settings = os.path.join(folder, "KESTRANE.INI")
    with open(settings, "wb") as f:
        f.write(settings_text)
    run = subprocess.run([tool, "--ini", settings] + arguments, capture_output=True, env={"TZ": "UTC"})
    if run.returncode != 0:
        sys.exit(f"kestrane-cm failed: {run.stderr}")
    return run.stdout.decode("utf-8")


def expected_records(listing, target, site):
    """The records --json's transits and windows call for, columns as the header names them."""
    records = []
    for transit in listing:
        common = {"target": target, "longitude": f"{transit['longitude']:.6f}", "transit_ut": transit["ut"],
                  "transit_local": transit["local"], "mars_altitude": f"{transit['altitude']:.3f}",
                  "sun_altitude": f"{transit['sun_altitude']:.3f}",
                  "observable_at_transit": "yes" if transit["observable"] else "no",
                  "local_zone": transit["zone"], "site": site[0], "site_latitude": site[1], "site_longitude": site[2]}
        for window in transit["windows"] or [None]:
            record = dict(common)
            if window:
                record.update({"window_from_ut": window["from"], "window_to_ut": window["to"],
                               "best_ut": window["best"], "best_local": window["best_local"],
                               "best_altitude": f"{window['best_altitude']:.3f}",
                               "best_distance": f"{window['best_distance']:.3f}"})
            records.append(record)
    return records


def check_against_listing(tool):
    """New York from the settings, with its name (Windows-1252 in the file),
    over the change of the clocks on 14 March."""
    name = "Brooklyn, \"roof\" caf\u00e9"
    settings = ("[Kestrane]\nPreciseEphemeris=1\nSiteKnown=1\nSiteLatitude=4071\nSiteLongitude=-7401\n"
                "SiteZone=America/New_York\nSiteName=" + name + "\n").encode("cp1252")
    plan = ["--transits", "Sinus Meridiani", "--from", "2027-03-10 12:00:00", "--days", "8", "--within", "40"]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "plan.csv")
        run_tool(tool, folder, settings, plan + ["--csv", path])
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        listing = json.loads(run_tool(tool, folder, settings, plan + ["--json"]))
    if rows[0] != HEADER:
        sys.exit(f"header {rows[0]}")
    expected = expected_records(listing, "Sinus Meridiani", (name, "40.7100", "-74.0100"))
    if len(rows) - 1 != len(expected):
        sys.exit(f"{len(rows) - 1} records for {len(expected)} windows and transits")
    clock = zoneinfo.ZoneInfo("America/New_York")
    offsets = set()
    for number, (row, wanted) in enumerate(zip(rows[1:], expected), 2):
        record = dict(zip(HEADER, row))
        for column in HEADER:
            value = wanted.get(column)
            if value is None and column in ("window_from_local", "window_to_local") and record["window_from_ut"]:
                ut = datetime.datetime.fromisoformat(record[column.replace("local", "ut")])
                shown = ut.replace(tzinfo=datetime.timezone.utc).astimezone(clock)
                offsets.add(shown.utcoffset())
                value = shown.strftime("%Y-%m-%d %H:%M:%S")
            if record[column] != (value or ""):
                sys.exit(f"record {number}, {column}: {record[column]!r}, not {value!r}")
    if len(offsets) != 2:
        sys.exit(f"the plan should cross the change of the clocks: {offsets}")


if __name__ == "__main__":
    check(sys.argv[1])
    check_against_listing(sys.argv[1])
