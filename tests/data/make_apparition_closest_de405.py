#!/usr/bin/env python3
"""Writes apparition_closest_de405.csv: closest approach of Mars and the
Earth for the apparitions of apparition_events.csv, from JPL's DE405.

Needs Debian's python3-casacore and casacore-data-jpl-de405, and borrows the
DE405 reader of make_de405_mars_geometry.py (only to make the file; the
tests just read it):
    /usr/bin/python3 tests/data/make_apparition_closest_de405.py > tests/data/apparition_closest_de405.csv

Closest approach is the least distance with the light time: the Earth at t,
Mars when the light it sends at t - tau left it (barycentric, ICRF; TDB taken
as TT). TT - UTC is 32.184 s plus TAI - UTC from IERS Bulletin C (the leap
seconds of 1990 to 2017; none since, which the rows after 2027 assume).
Found by bisection on the distance's change over +-0.02 day, to 0.01 s,
starting from libastro's day in apparition_events.csv.
"""
import csv
import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_de405_mars_geometry as de405  # noqa: E402

# (first UTC day, TAI - UTC in seconds): IERS Bulletin C.
LEAP_SECONDS = [(datetime.date(1990, 1, 1), 25), (datetime.date(1991, 1, 1), 26), (datetime.date(1992, 7, 1), 27),
                (datetime.date(1993, 7, 1), 28), (datetime.date(1994, 7, 1), 29), (datetime.date(1996, 1, 1), 30),
                (datetime.date(1997, 7, 1), 31), (datetime.date(1999, 1, 1), 32), (datetime.date(2006, 1, 1), 33),
                (datetime.date(2009, 1, 1), 34), (datetime.date(2012, 7, 1), 35), (datetime.date(2015, 7, 1), 36),
                (datetime.date(2017, 1, 1), 37)]
UNIX_EPOCH_JD = 2440587.5


def tt_minus_utc(day):
    return 32.184 + max(s for d, s in LEAP_SECONDS if d <= day)


def distance(jd):
    emb, _ = de405.state('emb', jd)
    moon, _ = de405.state('moon', jd)
    earth = [e - m / (1.0 + de405.EARTH_MOON_RATIO) for e, m in zip(emb, moon)]
    tau = 0.0
    for _ in range(4):
        mars, _ = de405.state('mars', jd - tau)
        tau = de405.length_of(de405.minus(earth, mars)) / de405.C_AU_PER_DAY
    return de405.length_of(de405.minus(earth, mars))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    print('seed,utc,distance_au')
    with open(os.path.join(here, 'apparition_events.csv')) as f:
        rows = [r for r in csv.DictReader(f) if r['event'] == 'closest']
    for row in rows:
        start = datetime.datetime.strptime(row['utc'], '%Y-%m-%d %H:%M:%S')
        offset = tt_minus_utc(start.date()) / 86400.0
        jd = start.replace(tzinfo=datetime.timezone.utc).timestamp() / 86400.0 + UNIX_EPOCH_JD + offset
        a, b = jd - 1.0, jd + 1.0
        while b - a > 0.01 / 86400:
            m = 0.5 * (a + b)
            if distance(m + 0.02) - distance(m - 0.02) > 0:
                b = m
            else:
                a = m
        tt = 0.5 * (a + b)
        seconds = (tt - offset - UNIX_EPOCH_JD) * 86400.0
        utc = datetime.datetime.fromtimestamp(round(seconds), datetime.timezone.utc)
        print('%s,%s,%.9f' % (row['seed'], utc.strftime('%Y-%m-%d %H:%M:%S'), distance(tt)))


if __name__ == '__main__':
    main()
