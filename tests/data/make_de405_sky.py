#!/usr/bin/env python3
"""Writes de405_mars_physical.csv and de405_mars_sky.csv beside itself: Mars'
physical numbers and its place in the sky from JPL's DE405, computed apart
from Kestrane's code, from libastro and from ERFA:

    /usr/bin/python3 tests/data/make_de405_sky.py

Needs Debian's python3-casacore and casacore-data-jpl-de405 (through the
reader of make_de405_mars_geometry.py); the tests just read the CSVs. On
stderr it prints how the tables agree with those made from libastro. With
--scan it prints instead the grazing nights that NIGHTS was chosen from.

de405_mars_physical.csv: the Earth (EMB - Moon / (1 + EMRAT)) at t, Mars
and the Sun when Mars' light left it, t - tau (tau iterated); Mars'
orientation at t - tau too (IAU 2015, mars_rotation_iau2015.py); geometric
directions, no aberration (the Sun's from Mars likewise: the light time of
sunlight and its aberration at Mars, some 0.005 degrees, are not applied).
Ls from the pole of Mars' heliocentric orbit (position and velocity
relative to DE405's Sun at t - tau).

de405_mars_sky.csv: Mars' apparent place, the observer and the horizon:
- TT = UTC + 32.184 s + TAI - UTC (IERS Bulletin C, with the rates of
  1961-1971); TDB taken as TT (under 2 ms); UT1 taken as UTC (under 0.9 s,
  up to 13" of altitude near the horizon and 0.9 s of a rise or set).
- Mars with the light time from the geocentre (the observer's 21 ms more is
  left out); the Sun's light deflection left out (under 0.05": no row has
  Mars within 10 degrees of the Sun); annual aberration relativistic, from
  DE405's barycentric Earth velocity; diurnal aberration left out (0.32" at
  most).
- The ICRF taken as the mean equator and equinox of J2000 (the frame bias,
  23 mas, left out); precession IAU 1976 (Lieske, Meeus eq. 21.3) with GMST
  IAU 1982 (Meeus eq. 12.4), the pair made for each other (their drift from
  IAU 2006, 0.3" a century in the equinox, stays out of the hour angle);
  nutation IAU 1980 by its 35 largest terms (Meeus table 22.A; the rest
  together under 0.03"); GAST = GMST + dpsi cos(eps); polar motion left out
  (0.3"-0.5" of the vertical).
- The observer on the WGS84 ellipsoid at height 0; altitudes against the
  ellipsoid's normal, geometric (no refraction); azimuth from north through
  east. The topocentric place is the geocentric apparent one (distance
  times direction) less the observer; the geocentric altitude is that of
  the geocentric direction on the same horizon.
- Rows: kind "altitude" at a UTC instant; for each night (local mean noon,
  12:00 UTC - east longitude / 15 h, to the next), kind "extreme", the
  turning point of the topocentric altitude nearest the level (golden
  section to 1 s), and kinds "rise" and "set", Mars' centre at -34'
  (-0.566667 degrees) topocentric, sampled every 2 minutes (and at the
  turning points, so a dip shorter than that is not missed), bisected to
  0.01 s; geocentric_utc is the same search on the geocentric altitude. A
  rise or set that only the geocentric search finds has utc empty (the
  altitudes are then those at geocentric_utc).
"""
import datetime
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCAN = '--scan' in sys.argv[1:]
del sys.argv[1:]  # the reader takes its first argument as its table
sys.path.insert(0, HERE)
import make_de405_mars_geometry as de405  # noqa: E402
from mars_rotation_iau2015 import DEG, cross, dot, normed, orientation, scaled, surface_point  # noqa: E402

ARCSEC = DEG / 3600.0
J2000 = 2451545.0
MJD_ZERO = datetime.date(1858, 11, 17).toordinal()
LEVEL = -34.0 / 60.0

# TAI - UTC, IERS Bulletin C: (first UTC day, seconds, MJD the rate counts from, rate in s/day).
TAI_MINUS_UTC = [
    ((1961, 1, 1), 1.4228180, 37300, 0.001296), ((1961, 8, 1), 1.3728180, 37300, 0.001296),
    ((1962, 1, 1), 1.8458580, 37665, 0.0011232), ((1963, 11, 1), 1.9458580, 37665, 0.0011232),
    ((1964, 1, 1), 3.2401300, 38761, 0.001296), ((1964, 4, 1), 3.3401300, 38761, 0.001296),
    ((1964, 9, 1), 3.4401300, 38761, 0.001296), ((1965, 1, 1), 3.5401300, 38761, 0.001296),
    ((1965, 3, 1), 3.6401300, 38761, 0.001296), ((1965, 7, 1), 3.7401300, 38761, 0.001296),
    ((1965, 9, 1), 3.8401300, 38761, 0.001296), ((1966, 1, 1), 4.3131700, 39126, 0.002592),
    ((1968, 2, 1), 4.2131700, 39126, 0.002592)] + [
    (day, float(s), 0, 0.0) for s, day in enumerate([
        (1972, 1, 1), (1972, 7, 1), (1973, 1, 1), (1974, 1, 1), (1975, 1, 1), (1976, 1, 1), (1977, 1, 1),
        (1978, 1, 1), (1979, 1, 1), (1980, 1, 1), (1981, 7, 1), (1982, 7, 1), (1983, 7, 1), (1985, 7, 1),
        (1988, 1, 1), (1990, 1, 1), (1991, 1, 1), (1992, 7, 1), (1993, 7, 1), (1994, 7, 1), (1996, 1, 1),
        (1997, 7, 1), (1999, 1, 1), (2006, 1, 1), (2009, 1, 1), (2012, 7, 1), (2015, 7, 1), (2017, 1, 1)], 10)]

# IAU 1980 nutation, its largest terms (Meeus, Astronomical Algorithms, table 22.A):
# multiples of D, M, M', F, Omega; dpsi and deps in 0.0001" and their rates per century.
NUTATION = [
    (0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9), (-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1),
    (0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5), (0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5),
    (0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1), (0, 0, 1, 0, 0, 712, 0.1, -7, 0),
    (-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6), (0, 0, 0, 2, 1, -386, -0.4, 200, 0),
    (0, 0, 1, 2, 2, -301, 0, 129, -0.1), (-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3),
    (-2, 0, 1, 0, 0, -158, 0, 0, 0), (-2, 0, 0, 2, 1, 129, 0.1, -70, 0),
    (0, 0, -1, 2, 2, 123, 0, -53, 0), (2, 0, 0, 0, 0, 63, 0, 0, 0),
    (0, 0, 1, 0, 1, 63, 0.1, -33, 0), (2, 0, -1, 2, 2, -59, 0, 26, 0),
    (0, 0, -1, 0, 1, -58, -0.1, 32, 0), (0, 0, 1, 2, 1, -51, 0, 27, 0),
    (-2, 0, 2, 0, 0, 48, 0, 0, 0), (0, 0, -2, 2, 1, 46, 0, -24, 0),
    (2, 0, 0, 2, 2, -38, 0, 16, 0), (0, 0, 2, 2, 2, -31, 0, 13, 0),
    (0, 0, 2, 0, 0, 29, 0, 0, 0), (-2, 0, 1, 2, 2, 29, 0, -12, 0),
    (0, 0, 0, 2, 0, 26, 0, 0, 0), (-2, 0, 0, 2, 0, -22, 0, 0, 0),
    (0, 0, -1, 2, 1, 21, 0, -10, 0), (0, 2, 0, 0, 0, 17, -0.1, 0, 0),
    (2, 0, -1, 0, 1, 16, 0, -8, 0), (-2, 2, 0, 2, 2, -16, 0.1, 7, 0),
    (0, 1, 0, 0, 1, -15, 0, 9, 0), (-2, 0, 1, 0, 1, -13, 0, 7, 0),
    (0, -1, 0, 0, 1, -12, 0, 6, 0), (0, 0, 2, -2, 0, 11, 0, 0, 0),
    (2, 0, -1, 2, 1, -10, 0, 5, 0)]

WGS84_A_AU = 6378.137 / de405.AU_KM
WGS84_E2 = (2 - 1 / 298.257223563) / 298.257223563

CLOSE_OPPOSITIONS = [(1971, 8, 10), (1988, 9, 28), (2003, 8, 28), (2018, 7, 27), (2035, 9, 15)]
SITES = [('tokyo', 35.68, 139.69), ('sydney', -33.87, 151.21), ('new-york', 40.71, -74.01),
         ('reykjavik', 64.15, -21.94), ('santiago', -33.45, -70.67), ('singapore', 1.35, 103.82),
         ('cape-town', -33.92, 18.42), ('mcmurdo', -77.85, 166.67)]


def minus(a, b):
    return [x - y for x, y in zip(a, b)]


# --- Time ---------------------------------------------------------------------

def mjd_of(day):
    return datetime.date(*day).toordinal() - MJD_ZERO


def tt_of_utc(utc_jd):
    mjd = utc_jd - 2400000.5
    first, seconds, base, rate = max((r for r in TAI_MINUS_UTC if mjd_of(r[0]) <= mjd), key=lambda r: r[0])
    return utc_jd + (32.184 + seconds + (mjd - base) * rate) / 86400.0


def jd_of(moment):
    """Julian date of a naive datetime (UTC)."""
    return (moment - datetime.datetime(2000, 1, 1, 12)).total_seconds() / 86400.0 + J2000


def iso(jd):
    """'YYYY-MM-DD HH:MM:SS.ss', rounded to 0.01 s."""
    centis = round((jd - J2000) * 8640000.0)
    moment = datetime.datetime(2000, 1, 1, 12) + datetime.timedelta(microseconds=centis * 10000)
    return moment.strftime('%Y-%m-%d %H:%M:%S.') + '%02d' % (moment.microsecond // 10000)


# --- DE405 geometry -----------------------------------------------------------

def earth(tt):
    """The Earth's barycentric position (au) and velocity (au/day)."""
    emb, emb_v = de405.state('emb', tt)
    moon, moon_v = de405.state('moon', tt)
    k = 1.0 / (1.0 + de405.EARTH_MOON_RATIO)
    return [e - m * k for e, m in zip(emb, moon)], [e - m * k for e, m in zip(emb_v, moon_v)]


def mars_seen(tt, earth_position):
    """Mars from the Earth (au, ICRF) as its light left it, and the light time (days)."""
    tau = 0.0
    for _ in range(4):
        mars, _ = de405.state('mars', tt - tau)
        seen = minus(mars, earth_position)
        tau = de405.length_of(seen) / de405.C_AU_PER_DAY
    return seen, tau


def physical(tt):
    earth_position, _ = earth(tt)
    seen, tau = mars_seen(tt, earth_position)
    mars, mars_v = de405.state('mars', tt - tau)
    sun, sun_v = de405.state('sun', tt - tau)
    earth_from_mars = scaled(seen, -1.0)
    sun_from_mars = minus(sun, mars)
    pole_ra, pole_dec, w = orientation(tt - tau)
    cm, de = surface_point(earth_from_mars, pole_ra, pole_dec, w)
    ss_lon, ds = surface_point(sun_from_mars, pole_ra, pole_dec, w)
    pole = [math.cos(pole_dec) * math.cos(pole_ra), math.cos(pole_dec) * math.sin(pole_ra), math.sin(pole_dec)]
    orbit_pole = normed(cross(minus(mars, sun), minus(mars_v, sun_v)))
    equinox = normed(cross(pole, orbit_pole))  # the Sun crosses Mars' equator northward here
    along = cross(orbit_pole, equinox)
    s = normed(sun_from_mars)
    ls = math.degrees(math.atan2(dot(s, along), dot(s, equinox))) % 360.0
    return cm, de, ss_lon, ds, de405.length_of(seen), ls


# --- Apparent place -----------------------------------------------------------

def rotate(axis, angle, v):
    """The vector in axes turned by angle about axis 0, 1 or 2 (a frame rotation)."""
    c, s = math.cos(angle), math.sin(angle)
    i, j = (axis + 1) % 3, (axis + 2) % 3
    out = list(v)
    out[i] = c * v[i] + s * v[j]
    out[j] = -s * v[i] + c * v[j]
    return out


def aberrated(p, velocity):
    """Direction p seen from an observer moving at velocity (au/day), Lorentz-transformed."""
    v = scaled(velocity, 1.0 / de405.C_AU_PER_DAY)
    bm1 = math.sqrt(1.0 - dot(v, v))
    pv = dot(p, v)
    w = 1.0 + pv / (1.0 + bm1)
    return normed([(bm1 * x + w * y) / (1.0 + pv) for x, y in zip(p, v)])


def nutation(tt):
    """dpsi, the mean and the true obliquity (radians)."""
    t = (tt - J2000) / 36525.0
    d = 297.85036 + 445267.111480 * t - 0.0019142 * t * t + t ** 3 / 189474.0
    m = 357.52772 + 35999.050340 * t - 0.0001603 * t * t - t ** 3 / 300000.0
    mp = 134.96298 + 477198.867398 * t + 0.0086972 * t * t + t ** 3 / 56250.0
    f = 93.27191 + 483202.017538 * t - 0.0036825 * t * t + t ** 3 / 327270.0
    om = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t ** 3 / 450000.0
    dpsi = deps = 0.0
    for kd, km, kmp, kf, kom, p0, p1, e0, e1 in NUTATION:
        arg = (kd * d + km * m + kmp * mp + kf * f + kom * om) * DEG
        dpsi += (p0 + p1 * t) * math.sin(arg)
        deps += (e0 + e1 * t) * math.cos(arg)
    eps0 = (84381.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t ** 3) * ARCSEC
    return dpsi * 1e-4 * ARCSEC, eps0, eps0 + deps * 1e-4 * ARCSEC


def of_date(v, tt):
    """An ICRF (J2000 mean) vector on the true equator and equinox of date."""
    t = (tt - J2000) / 36525.0
    zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t ** 3) * ARCSEC
    z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t ** 3) * ARCSEC
    theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t ** 3) * ARCSEC
    v = rotate(2, -z, rotate(1, theta, rotate(2, -zeta, v)))
    dpsi, eps0, eps = nutation(tt)
    return rotate(0, -eps, rotate(2, -dpsi, rotate(0, eps0, v)))


def gast(utc_jd, tt):
    """Greenwich apparent sidereal time (radians), UT1 taken as UTC."""
    d = utc_jd - J2000
    t = d / 36525.0
    gmst = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t ** 3 / 38710000.0
    dpsi, _, eps = nutation(tt)
    return (gmst % 360.0) * DEG + dpsi * math.cos(eps)


def apparent(utc_jd):
    """Mars' geocentric apparent vector of date (au) and TT."""
    tt = tt_of_utc(utc_jd)
    earth_position, earth_velocity = earth(tt)
    seen, _ = mars_seen(tt, earth_position)
    distance = de405.length_of(seen)
    direction = aberrated(scaled(seen, 1.0 / distance), earth_velocity)
    return scaled(of_date(direction, tt), distance), tt


def horizon(utc_jd, latitude, east_longitude):
    """Mars' topocentric altitude, geocentric altitude and topocentric azimuth (degrees)."""
    mars, tt = apparent(utc_jd)
    phi = latitude * DEG
    local = gast(utc_jd, tt) + east_longitude * DEG
    n = WGS84_A_AU / math.sqrt(1.0 - WGS84_E2 * math.sin(phi) ** 2)
    observer = [n * math.cos(phi) * math.cos(local), n * math.cos(phi) * math.sin(local),
                n * (1.0 - WGS84_E2) * math.sin(phi)]
    up = [math.cos(phi) * math.cos(local), math.cos(phi) * math.sin(local), math.sin(phi)]
    east = [-math.sin(local), math.cos(local), 0.0]
    north = cross(up, east)
    topo = normed(minus(mars, observer))
    geo = normed(mars)
    azimuth = math.degrees(math.atan2(dot(topo, east), dot(topo, north))) % 360.0
    return math.degrees(math.asin(dot(topo, up))), math.degrees(math.asin(dot(geo, up))), azimuth


# --- Rise and set -------------------------------------------------------------

def night_start(day, east_longitude):
    return jd_of(datetime.datetime(*day, 12)) - east_longitude / 360.0


def crossings(samples, value):
    """Where value(t) - LEVEL changes sign between samples, bisected to 0.01 s."""
    found = []
    for (t0, a0), (t1, a1) in zip(samples, samples[1:]):
        if (a0 < 0) == (a1 < 0):
            continue
        low, high, rising = t0, t1, a1 >= 0
        while (high - low) * 86400.0 > 0.01:
            mid = (low + high) / 2
            if (value(mid) >= 0) == rising:
                high = mid
            else:
                low = mid
        found.append(('rise' if rising else 'set', (low + high) / 2))
    return found


def extremes(samples, value):
    """The altitude's turning points among the samples, refined by golden section to 1 s."""
    found = []
    for (t0, a0), (t1, a1), (t2, a2) in zip(samples, samples[1:], samples[2:]):
        if (a1 - a0) * (a2 - a1) >= 0:
            continue
        sign = 1.0 if a1 > a0 else -1.0
        low, high = t0, t2
        g = (math.sqrt(5) - 1) / 2
        while (high - low) * 86400.0 > 1.0:
            m1, m2 = high - g * (high - low), low + g * (high - low)
            if sign * value(m1) > sign * value(m2):
                high = m2
            else:
                low = m1
        t = (low + high) / 2
        found.append((t, value(t)))
    return found


def night(latitude, east_longitude, day):
    """The night's rises and sets (topocentric) with their geocentric twins, and its turning
    point nearest the level (time, altitude)."""
    start = night_start(day, east_longitude)
    topo = lambda t: horizon(t, latitude, east_longitude)[0] - LEVEL
    geo = lambda t: horizon(t, latitude, east_longitude)[1] - LEVEL
    times = [start + i / 720.0 for i in range(721)]
    values = [horizon(t, latitude, east_longitude) for t in times]
    found = []
    for k, value in ((0, topo), (1, geo)):
        samples = [(t, v[k] - LEVEL) for t, v in zip(times, values)]
        turning = extremes(samples, value)
        # A dip or a peak shorter than the step shows at its turning point.
        found.append((crossings(sorted(samples + turning), value), turning))
    (events, turning), (geo_events, _) = found
    extreme = min(turning, key=lambda e: abs(e[1])) if turning else None
    rows = []
    for kind, t in events:
        twins = [g for k, g in geo_events if k == kind and abs(g - t) < 0.1]
        rows.append((kind, t, min(twins, key=lambda g: abs(g - t)) if twins else None))
    # Where only the geocentric altitude reaches the level, the parallax alone keeps Mars off it.
    rows += [(kind, None, g) for kind, g in geo_events if all(g != twin for _, _, twin in rows)]
    return rows, extreme


def grazing_candidates(sites, first_year, last_year):
    """Nights where Mars' culmination or lower culmination comes within 1.5 degrees of the level
    (on the side where it crosses it) at least two hours inside the night: a first look by the
    geocentric declination at local midnight."""
    found = []
    day = datetime.date(first_year, 1, 1)
    while day.year <= last_year:
        midnight = jd_of(datetime.datetime(day.year, day.month, day.day)) + 1.0
        mars, tt = apparent(midnight)
        ra = math.atan2(mars[1], mars[0])
        dec = math.degrees(math.asin(mars[2] / de405.length_of(mars)))
        sidereal = gast(midnight, tt)
        for name, lat, lon in sites:
            lst = sidereal + (lon - lon / 360.0 * 360.98564736629) * DEG
            upper = ((ra - lst + math.pi) % (2 * math.pi) - math.pi) / (2 * math.pi) * 0.99727
            lower = (upper + 1.0) % 1.0 - 0.5
            for offset, altitude, ok in ((upper, 90 - abs(lat - dec), lambda a: LEVEL < a < LEVEL + 1.5),
                                         (lower, abs(lat + dec) - 90, lambda a: LEVEL - 1.5 < a < LEVEL)):
                if ok(altitude) and abs(offset) < 10.0 / 24:
                    found.append((name, lat, lon, day, altitude, offset * 24, de405.length_of(mars)))
        day += datetime.timedelta(days=1)
    return found


def elongation(utc_jd):
    """Mars' geometric angle from the Sun, degrees."""
    tt = tt_of_utc(utc_jd)
    earth_position, _ = earth(tt)
    mars, _ = mars_seen(tt, earth_position)
    sun, _ = de405.state('sun', tt)
    return math.degrees(math.acos(dot(normed(mars), normed(minus(sun, earth_position)))))


def reach(latitude, east_longitude, day, altitude):
    """The first instant of the night when Mars' topocentric altitude passes the given one."""
    start = night_start(day, east_longitude)
    value = lambda t: horizon(t, latitude, east_longitude)[0] - altitude
    samples = [(start + i / 720.0, value(start + i / 720.0)) for i in range(721)]
    found = crossings(samples, value)
    return found[0][1] if found else None


# --- The tables ---------------------------------------------------------------

def physical_instants():
    """170 TT instants every 214.7 days from 1960, hours wandering, and six within four days of
    each close opposition."""
    instants = [2436935.5 + i * 214.7 + (i * 0.3819) % 1.0 for i in range(170)]
    for k, day in enumerate(CLOSE_OPPOSITIONS):
        middle = jd_of(datetime.datetime(*day))
        instants += [middle + d + (k * 0.137 + j * 0.2917) % 1.0 for j, d in enumerate((-4, -3, -1, 0, 1, 3))]
    return sorted(float('%.5f' % jd) for jd in instants)


def write_physical(path):
    with open(path, 'w') as out:
        out.write('tt_jd,central_meridian,sub_earth_latitude,sub_solar_longitude,sub_solar_latitude,'
                  'distance_au,solar_longitude\n')
        for tt in physical_instants():
            out.write('%.5f,%.6f,%.6f,%.6f,%.6f,%.9f,%.6f\n' % ((tt,) + physical(tt)))


# Nights of rise and set. Grazing ones first: the given site, then nights picked from
# grazing_candidates over 1965-2055 (run with --scan), their extreme within 1.5 degrees
# of the level: culminations just above it and lower culminations just below, north and south;
# the sites of the close oppositions chosen where Mars' culmination grazes the level then,
# for the largest parallax. Then ordinary nights.
NIGHTS = [(-64.6, -10.4, (2033, 5, 19)), (-64.6, -10.4, (2033, 5, 18)),
          (67.86, 20.23, (1971, 8, 10)),  # Kiruna
          (74.52, 19.01, (2003, 8, 28)),  # Bjornoya
          (64.15, -21.94, (2018, 7, 27)),  # Reykjavik
          (82.45, -62.35, (2035, 9, 15)),  # near Alert
          (82.5027, -62.35, (2035, 9, 15)),  # only the geocentric altitude reaches the level
          (64.84, -147.72, (2018, 7, 27)),  # Fairbanks
          (69.65, 18.96, (2050, 8, 14)),  # Tromso
          (-77.85, 166.67, (2052, 10, 19)),  # McMurdo
          (-67.57, -68.13, (1990, 11, 19)),  # Rothera
          (78.22, 15.65, (1973, 8, 24)),  # Longyearbyen
          (-64.6, -10.4, (2018, 7, 19)),
          (-69.00, 39.58, (2050, 8, 9)),  # Syowa
          (71.29, -156.79, (2005, 10, 14)),  # Utqiagvik
          (78.22, 15.65, (1999, 4, 30)),
          (69.65, 18.96, (2037, 12, 5)),
          (-64.6, -10.4, (1969, 7, 30))]
ORDINARY_NIGHTS = [(35.68, 139.69, (2018, 7, 27)), (35.68, 139.69, (1988, 9, 28)),
                   (-33.87, 151.21, (2003, 8, 28)), (-33.87, 151.21, (1971, 8, 10))]


def altitude_rows():
    """(latitude, east longitude, UTC Julian date) of the altitude rows: 45 spread over 1965-2055,
    and Mars low near the close oppositions."""
    rows = []
    for i in range(45):
        jd = jd_of(datetime.datetime(1965, 1, 3)) + i * 730.5 + (i * 0.3819) % 1.0
        while elongation(jd) < 10.0:  # away from the Sun, whose light deflection is left out
            jd += 60.0
        _, lat, lon = SITES[i % len(SITES)]
        rows.append((lat, lon, round(jd * 86400.0) / 86400.0))
    targets = [0.2, 0.5, 1.0, 2.0, 3.5, 0.1, 0.8, 1.5, 5.0, 0.3, 2.5, 0.6, 1.2, 4.0, 0.4, 8.0, 0.05]
    k = 0
    for day in CLOSE_OPPOSITIONS:
        taken = 0
        while taken < 3:
            _, lat, lon = SITES[k % len(SITES)]
            target = targets[k % len(targets)]
            k += 1
            t = reach(lat, lon, day, target)
            if t is not None:
                rows.append((lat, lon, round(t * 86400.0) / 86400.0))
                taken += 1
    return rows


def write_sky(path, nights):
    with open(path, 'w') as out:
        out.write('kind,latitude,east_longitude,night,utc,topocentric_altitude,geocentric_altitude,azimuth,'
                  'extreme_altitude,geocentric_utc\n')
        for lat, lon, jd in altitude_rows():
            topo, geo, az = horizon(jd, lat, lon)
            out.write('altitude,%.4f,%.4f,,%s,%.7f,%.7f,%.6f,,\n' % (lat, lon, iso(jd), topo, geo, az))
        for lat, lon, day in nights:
            events, (t_extreme, extreme) = night(lat, lon, day)
            extreme += LEVEL
            for kind, t, twin in [('extreme', t_extreme, None)] + events:
                topo, geo, az = horizon(twin if t is None else t, lat, lon)
                out.write('%s,%.4f,%.4f,%04d-%02d-%02d,%s,%.7f,%.7f,%.6f,%.6f,%s\n' % (
                    kind, lat, lon, day[0], day[1], day[2], '' if t is None else iso(t), topo, geo, az, extreme,
                    '' if twin is None else iso(twin)))


# --- Agreement with the tables made from libastro -----------------------------

def self_check():
    import csv
    report = lambda text: sys.stderr.write(text + '\n')
    wrap = lambda a: (a + 180.0) % 360.0 - 180.0
    worst, count = [0.0] * 6, 0
    for r in csv.DictReader(open(os.path.join(HERE, 'ephem_mars_physical.csv'))):
        tt = float(r['tt_jd'])
        if not 2436915.0 < tt < 2473480.0:
            continue
        count += 1
        ours = physical(tt)
        theirs = [float(r[k]) for k in ('central_meridian', 'sub_earth_latitude', 'sub_solar_longitude',
                                        'sub_solar_latitude', 'distance_au', 'solar_longitude')]
        for i, (a, b) in enumerate(zip(ours, theirs)):
            worst[i] = max(worst[i], abs(wrap(a - b)))
    report('libastro ephem_mars_physical.csv (%d rows): C.M. %.4f, De %.4f, sub-solar %.4f / %.4f deg, '
           'distance %.2e au, Ls %.4f deg' % ((count,) + tuple(worst)))

    for name, column in (('ephem_sky_altitudes.csv', 'mars_geometric'), ('ephem_low_transits.csv', 'mars_geometric'),
                         ('ephem_mars_numbers.csv', 'altitude_geometric')):
        worst, count = [0.0, 0.0], 0
        for r in csv.DictReader(open(os.path.join(HERE, name))):
            moment = datetime.datetime.strptime(r.get('transit_utc', r.get('utc')), '%Y-%m-%d %H:%M:%S')
            if not 1961 <= moment.year <= 2059:
                continue
            count += 1
            ours = horizon(jd_of(moment), float(r['latitude']), float(r['east_longitude']))
            worst = [max(w, abs(a - float(r[column])) * 3600) for w, a in zip(worst, ours)]
        report('libastro %s (%d rows): Mars topocentric altitude %.2f" (geocentric %.2f")'
               % ((name, count) + tuple(worst)))

    place, count = 0.0, 0
    for r in csv.DictReader(open(os.path.join(HERE, 'ephem_mars_numbers.csv'))):
        moment = datetime.datetime.strptime(r['utc'], '%Y-%m-%d %H:%M:%S')
        if not 1961 <= moment.year <= 2059:
            continue
        count += 1
        jd = jd_of(moment)
        v, _ = apparent(jd)
        u = normed(v)
        ra, dec = float(r['ra_hours']) * 15 * DEG, float(r['dec']) * DEG
        w = [math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]
        place = max(place, math.atan2(de405.length_of(cross(u, w)), dot(u, w)) / ARCSEC)
    report('libastro ephem_mars_numbers (%d rows): apparent geocentric place of date %.2f"' % (count, place))


def main():
    if SCAN:
        sites = [('reykjavik', 64.15, -21.94), ('tromso', 69.65, 18.96), ('longyearbyen', 78.22, 15.65),
                 ('utqiagvik', 71.29, -156.79), ('fairbanks', 64.84, -147.72), ('mcmurdo', -77.85, 166.67),
                 ('rothera', -67.57, -68.13), ('syowa', -69.0, 39.58), ('south-atlantic', -64.6, -10.4)]
        for row in grazing_candidates(sites, 1965, 2055):
            print('%s,%.2f,%.2f,%s,%.3f,%.2f,%.4f' % row)
        return
    write_physical(os.path.join(HERE, 'de405_mars_physical.csv'))
    write_sky(os.path.join(HERE, 'de405_mars_sky.csv'), NIGHTS + ORDINARY_NIGHTS)
    self_check()


if __name__ == '__main__':
    main()
