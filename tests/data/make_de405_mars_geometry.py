#!/usr/bin/env python3
"""Writes de405_mars_geometry.csv: the Earth and the Sun seen from Mars, from
JPL's DE405, at 300 instants from 1960 to 2060 (the span of Debian's copy).

Needs Debian's python3-casacore and casacore-data-jpl-de405 (only to make
the file; the tests just read it):
    python3 tests/data/make_de405_mars_geometry.py > tests/data/de405_mars_geometry.csv

The table holds DE405's Chebyshev records one row per 32 days, from the
MJD in its MJD column, without the record's two leading dates; positions
are barycentric, ICRF, km, in TDB (taken as TT, as the program does).
"""
import math
import sys

from casacore import tables

TABLE = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/casacore/data/ephemerides/DE405'

_table = tables.table(TABLE, ack=False)
_starts = list(_table.getcol('MJD'))
_records = _table.getcol('x')
_keywords = _table.getkeywords()
AU_KM = _keywords['AU']
EARTH_MOON_RATIO = _keywords['EMRAT']
RECORD_DAYS = _keywords['dMJD']
C_AU_PER_DAY = 299792.458 * 86400.0 / AU_KM

# DE405's pointers: first coefficient in the full record (1-based), coefficients
# per component, pieces per record. The Moon is geocentric.
BODIES = {'emb': (231, 13, 2), 'mars': (309, 11, 1), 'moon': (441, 13, 8), 'sun': (753, 11, 2)}


def chebyshev(coefficients, x):
    """Value and derivative in x of a Chebyshev series."""
    t = [1.0, x]
    d = [0.0, 1.0]
    for k in range(2, len(coefficients)):
        t.append(2 * x * t[k - 1] - t[k - 2])
        d.append(2 * t[k - 1] + 2 * x * d[k - 1] - d[k - 2])
    return (sum(c * v for c, v in zip(coefficients, t)), sum(c * v for c, v in zip(coefficients, d)))


def state(body, jd):
    """Position (au) and velocity (au/day) at a Julian date."""
    first, count, pieces = BODIES[body]
    mjd = jd - 2400000.5
    row = next(i for i, s in enumerate(_starts) if s <= mjd < s + RECORD_DAYS)
    length = RECORD_DAYS / pieces
    piece = min(int((mjd - _starts[row]) // length), pieces - 1)
    x = 2 * (mjd - _starts[row] - piece * length) / length - 1
    position, velocity = [], []
    for axis in range(3):
        at = first - 3 + (piece * 3 + axis) * count
        value, slope = chebyshev(_records[row][at:at + count], x)
        position.append(value / AU_KM)
        velocity.append(slope * 2 / length / AU_KM)
    return position, velocity


def minus(a, b):
    return [x - y for x, y in zip(a, b)]


def length_of(a):
    return math.sqrt(sum(x * x for x in a))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def main():
    print('tt_jd,light_time_days,earth_x,earth_y,earth_z,sun_x,sun_y,sun_z,normal_x,normal_y,normal_z')
    for i in range(300):
        # Every 121.7 days from February 1960, at hours that wander through the day.
        jd = float('%.4f' % (2436966.5 + i * 121.7 + (i * 0.3819) % 1.0))
        emb, _ = state('emb', jd)
        moon, _ = state('moon', jd)
        earth = [e - m / (1.0 + EARTH_MOON_RATIO) for e, m in zip(emb, moon)]
        tau = 0.0
        for _ in range(5):
            mars, _ = state('mars', jd - tau)
            tau = length_of(minus(earth, mars)) / C_AU_PER_DAY
        mars, mars_velocity = state('mars', jd - tau)
        sun, sun_velocity = state('sun', jd - tau)
        normal = cross(minus(mars, sun), minus(mars_velocity, sun_velocity))
        normal = [x / length_of(normal) for x in normal]
        values = minus(earth, mars) + minus(sun, mars) + normal
        print('%.4f,%.12f,' % (jd, tau) + ','.join('%.12f' % v for v in values))


if __name__ == '__main__':
    main()
