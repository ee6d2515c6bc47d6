#!/usr/bin/env python3
"""kestrane-cm --transits --csv read back with Python's csv module, as a
spreadsheet or a script reads it: one header, every record as wide, local
times that are UT on the zone's clock, and the site.

Usage: plan_csv_reads_back.py KESTRANE_CM
"""
import csv
import datetime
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


if __name__ == "__main__":
    check(sys.argv[1])
