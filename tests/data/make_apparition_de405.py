#!/usr/bin/env python3
"""Writes apparition_de405.csv: the events of the apparitions of
apparition_events.csv, from JPL's DE405.

Needs Debian's python3-casacore and casacore-data-jpl-de405, and borrows the
DE405 reader of make_de405_mars_geometry.py (only to make the file; the
tests just read it):
    /usr/bin/python3 tests/data/make_apparition_de405.py > tests/data/apparition_de405.csv

Opposition, conjunction and the stationary points by Mars' and the Sun's
apparent ecliptic longitudes of date: the light time, annual aberration
(first order, from DE405's Earth velocity; the Sun's deflection, a few mas
away from conjunction, left out), the ICRF onto the ecliptic of J2000 by
the obliquity 84381.448", precession of the ecliptic to that of date by
Lieske's angles (Meeus, Astronomical Algorithms, eq. 21.5, eta, Pi and p),
and the nutation in longitude by its four largest terms (Meeus ch. 22).
Each search starts from libastro's instant in apparition_events.csv, half a
day either way.

Closest approach is the least distance with the light time: the Earth at t,
Mars when the light it sends at t - tau left it (barycentric, ICRF; TDB taken
as TT). TT - UTC is 32.184 s plus TAI - UTC from IERS Bulletin C (the leap
seconds of 1988 to 2017; none since, which the rows after 2027 assume).
Found by bisection on the distance's change over +-0.02 day, to 0.01 s,
starting from libastro's day.
"""
import csv
import datetime
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_de405_mars_geometry as de405  # noqa: E402

# (first UTC day, TAI - UTC in seconds): IERS Bulletin C.
LEAP_SECONDS = [(datetime.date(1988, 1, 1), 24), (datetime.date(1990, 1, 1), 25), (datetime.date(1991, 1, 1), 26), (datetime.date(1992, 7, 1), 27),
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


OBLIQUITY_J2000 = math.radians(84381.448 / 3600.0)


def nutation_in_longitude(T):
    node = math.radians(125.04452 - 1934.136261 * T)
    sun = math.radians(280.4665 + 36000.7698 * T)
    moon = math.radians(218.3165 + 481267.8813 * T)
    return math.radians((-17.20 * math.sin(node) - 1.32 * math.sin(2 * sun) - 0.23 * math.sin(2 * moon)
                         + 0.21 * math.sin(2 * node)) / 3600.0)


def longitude_of_date(direction, velocity, T):
    c = de405.C_AU_PER_DAY
    x, y, z = [a + b / c for a, b in zip(direction, velocity)]
    n = math.sqrt(x * x + y * y + z * z)
    longitude = math.atan2(y * math.cos(OBLIQUITY_J2000) + z * math.sin(OBLIQUITY_J2000), x)
    latitude = math.asin((z * math.cos(OBLIQUITY_J2000) - y * math.sin(OBLIQUITY_J2000)) / n)
    eta = math.radians((47.0029 * T - 0.03302 * T * T + 0.000060 * T ** 3) / 3600.0)
    node = math.radians(174.876384 + (-869.8089 * T + 0.03536 * T * T) / 3600.0)
    p = math.radians((5029.0966 * T + 1.11113 * T * T - 0.000006 * T ** 3) / 3600.0)
    a = math.cos(eta) * math.cos(latitude) * math.sin(node - longitude) - math.sin(eta) * math.sin(latitude)
    b = math.cos(latitude) * math.cos(node - longitude)
    return p + node - math.atan2(a, b) + nutation_in_longitude(T)


def longitudes(jd):
    """Mars' and the Sun's apparent ecliptic longitudes of date, radians."""
    emb, emb_velocity = de405.state('emb', jd)
    moon, moon_velocity = de405.state('moon', jd)
    earth = [e - m / (1.0 + de405.EARTH_MOON_RATIO) for e, m in zip(emb, moon)]
    velocity = [e - m / (1.0 + de405.EARTH_MOON_RATIO) for e, m in zip(emb_velocity, moon_velocity)]
    out = []
    for body in ('mars', 'sun'):
        tau = 0.0
        for _ in range(4):
            place, _ = de405.state(body, jd - tau)
            towards = de405.minus(place, earth)
            tau = de405.length_of(towards) / de405.C_AU_PER_DAY
        n = de405.length_of(towards)
        out.append(longitude_of_date([v / n for v in towards], velocity, (jd - 2451545.0) / 36525.0))
    return out


def bisected(f, a, b):
    fa = f(a)
    while b - a > 0.01 / 86400:
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def lead_less(offset):
    return lambda t: math.remainder(longitudes(t)[0] - longitudes(t)[1] - offset, 2 * math.pi)


def longitude_change(t):
    return math.remainder(longitudes(t + 0.05)[0] - longitudes(t - 0.05)[0], 2 * math.pi)


def tt_of(text):
    start = datetime.datetime.strptime(text, '%Y-%m-%d %H:%M:%S')
    offset = tt_minus_utc(start.date()) / 86400.0
    return start.replace(tzinfo=datetime.timezone.utc).timestamp() / 86400.0 + UNIX_EPOCH_JD + offset, offset


def utc_of(tt, offset):
    seconds = (tt - offset - UNIX_EPOCH_JD) * 86400.0
    return datetime.datetime.fromtimestamp(round(seconds), datetime.timezone.utc).strftime('%Y-%m-%d %H:%M:%S')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    print('seed,event,utc,distance_au')
    with open(os.path.join(here, 'apparition_events.csv')) as f:
        rows = [r for r in csv.DictReader(f) if r['event'] != 'day']
    for row in rows:
        jd, offset = tt_of(row['utc'])
        event = row['event']
        if event == 'closest':
            tt = bisected(lambda t: distance(t + 0.02) - distance(t - 0.02), jd - 1.0, jd + 1.0)
            print('%s,closest,%s,%.9f' % (row['seed'], utc_of(tt, offset), distance(tt)))
            continue
        f = longitude_change if event == 'stationary' else lead_less(math.pi if event == 'opposition' else 0.0)
        print('%s,%s,%s,' % (row['seed'], event, utc_of(bisected(f, jd - 0.5, jd + 0.5), offset)))


if __name__ == '__main__':
    main()
