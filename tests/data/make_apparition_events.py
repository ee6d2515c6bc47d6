#!/usr/bin/env python3
"""Writes apparition_events.csv: the events of Mars' apparitions from 1990 to
2040, from XEphem's libastro (Debian's python3-ephem), nothing of Kestrane's.

Needs python3-ephem only to make the file; the tests just read it:
    /usr/bin/python3 tests/data/make_apparition_events.py > tests/data/apparition_events.csv

Each row: the date asked about (near the opposition), the event, the UTC instant (to the second) and, for closest
approach, the distance (au).
- opposition, conjunction: Mars' and the Sun's apparent geocentric ecliptic
  longitudes of date 180 and 0 degrees apart (the Astronomical Almanac's
  definition). The longitudes come from ephem's apparent places of date
  (g_ra, g_dec) turned onto the ecliptic of date by the true obliquity: the
  mean obliquity of Lieske et al. (1977) and the nutation in obliquity by
  its four largest terms (Meeus, Astronomical Algorithms, ch. 22, 0.1").
- closest: the least of ephem's earth_distance (with the light time).
- stationary: Mars' apparent longitude of date stops moving (its change
  over +-0.05 day is zero).
- day: 0h UT of a few days of the 2020 apparition, with ephem's
  earth_distance and the elongation (the separation of the apparent places
  of Mars and the Sun).
Roots by bisection to 0.01 s.
"""
import math

import ephem

# The oppositions asked about: one a year near each, 1990 to 2040.
SEEDS = ['1990/11/27', '1995/2/12', '1999/4/24', '2003/8/28', '2007/12/24', '2010/1/29', '2012/3/3',
         '2016/5/22', '2018/7/27', '2020/10/13', '2022/12/8', '2025/1/16', '2029/3/25', '2033/6/27',
         '2035/9/15', '2037/11/11', '2040/1/2']


def true_obliquity(jd):
    t = (jd - 2451545.0) / 36525.0
    mean = 23.0 + 26.0 / 60 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t ** 3) / 3600.0
    node = math.radians(125.04452 - 1934.136261 * t)
    sun = math.radians(280.4665 + 36000.7698 * t)
    moon = math.radians(218.3165 + 481267.8813 * t)
    nutation = (9.20 * math.cos(node) + 0.57 * math.cos(2 * sun) + 0.10 * math.cos(2 * moon)
                - 0.09 * math.cos(2 * node)) / 3600.0
    return math.radians(mean + nutation)


def longitudes(date):
    """Mars' and the Sun's apparent ecliptic longitudes of date, radians."""
    jd = float(date) + 2415020.0
    eps = true_obliquity(jd)
    out = []
    for body in (ephem.Mars(date), ephem.Sun(date)):
        ra, dec = float(body.g_ra), float(body.g_dec)
        out.append(math.atan2(math.sin(ra) * math.cos(eps) + math.tan(dec) * math.sin(eps), math.cos(ra)))
    return out


def wrapped(angle):
    return math.remainder(angle, 2 * math.pi)


def root(f, a, b):
    fa = f(a)
    while b - a > 0.01 / 86400:
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def scan(f, a, b, step):
    """The brackets of f's sign changes where it moves little between samples."""
    found = []
    previous = f(a)
    t = a + step
    while t <= b:
        now = f(t)
        if (previous < 0) != (now < 0) and abs(now - previous) < 1.0:
            found.append((t - step, t))
        previous, t = now, t + step
    return found


def lead(offset):
    return lambda d: wrapped(longitudes(ephem.Date(d))[0] - longitudes(ephem.Date(d))[1] - offset)


def rate(d):
    return wrapped(longitudes(ephem.Date(d + 0.05))[0] - longitudes(ephem.Date(d - 0.05))[0])


def distance(d):
    return ephem.Mars(ephem.Date(d)).earth_distance


def distance_rate(d):
    return distance(d + 0.02) - distance(d - 0.02)


def stamp(d):
    return ephem.Date(d + 0.5 / 86400).datetime().strftime('%Y-%m-%d %H:%M:%S')


def main():
    print('seed,event,utc,distance_au,elongation')
    for seed in SEEDS:
        center = float(ephem.Date(seed))
        opposition = [root(lead(math.pi), a, b) for a, b in scan(lead(math.pi), center - 60, center + 60, 1.0)]
        (opp,) = opposition
        before = scan(lead(0.0), opp - 450, opp, 2.0)[-1]
        after = scan(lead(0.0), opp, opp + 450, 2.0)[0]
        print('%s,conjunction,%s,' % (seed, stamp(root(lead(0.0), *before))))
        print('%s,opposition,%s,' % (seed, stamp(opp)))
        print('%s,conjunction,%s,' % (seed, stamp(root(lead(0.0), *after))))
        closest = root(distance_rate, opp - 30, opp + 30)
        print('%s,closest,%s,%.9f' % (seed, stamp(closest), distance(closest)))
        for a, b in scan(rate, opp - 60, opp + 60, 1.0):
            print('%s,stationary,%s,' % (seed, stamp(root(rate, a, b))))
    for day in ['2019/10/1', '2020/7/1', '2020/10/13', '2021/3/1', '2021/9/1']:
        mars, sun = ephem.Mars(day), ephem.Sun(day)
        elongation = math.degrees(float(ephem.separation((mars.g_ra, mars.g_dec), (sun.g_ra, sun.g_dec))))
        print('2020/10/13,day,%s,%.9f,%.6f' % (stamp(float(ephem.Date(day))), mars.earth_distance, elongation))


if __name__ == '__main__':
    main()
