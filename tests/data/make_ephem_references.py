#!/usr/bin/env python3
"""Writes the reference tables that come from XEphem's libastro (Debian's
python3-ephem), computed apart from Kestrane's own code:

    python3 tests/data/make_ephem_references.py tests/data

- ephem_mars_physical.csv: the physical ephemeris of Mars (central meridian,
  sub-Earth and sub-solar points, Ls, phase, diameter, distance, light time,
  the pole's position angle) at instants spread over 1900-2100, and at a few
  UTC readings for kestrane-cm. Mars' and the Sun's directions and distances
  are libastro's (VSOP87); the rotation model, the ellipsoid and every step
  from the directions to the numbers are written out here and in
  mars_rotation_iau2015.py, in a form of their own (axes built from the
  node and the pole, not a chain of rotation matrices).
- ephem_sky_altitudes.csv: at sites east and west, north and south, the
  transits of a longitude over the central meridian found on the numbers
  above by bisection, with Mars' altitude as libastro gives it (no
  refraction, and with 1010 hPa and 10 C) and the Sun's (no refraction).

Only making the files needs python3-ephem; the tests read the CSVs.
"""
import datetime
import math
import os
import sys

import ephem

from mars_rotation_iau2015 import (DEG, EQUATORIAL_KM, cross, dot, normed, orientation, plus, scaled,
                                   surface_point, unit)

# IAU 2012 resolution B2 and the speed of light, for the light time.
AU_KM = 149597870.700
C_KM_PER_S = 299792.458
J2000 = 2451545.0
DUBLIN_JD = 2415020.0  # ephem counts days from here

# TAI - UTC (IERS Bulletin C) for the UTC readings used below.
TAI_MINUS_UTC = [((1972, 1, 1), 10), ((1975, 1, 1), 14), ((1999, 1, 1), 32),
                 ((2009, 1, 1), 34), ((2012, 7, 1), 35), ((2015, 7, 1), 36), ((2017, 1, 1), 37)]


def ephem_date_at_tt(tt_jd):
    """The UT date at which libastro's TT (UT + its Delta T) is tt_jd."""
    d = tt_jd - DUBLIN_JD
    for _ in range(4):
        d = tt_jd - DUBLIN_JD - ephem.delta_t(ephem.Date(d)) / 86400.0
    return ephem.Date(d)


def geometry(tt_jd):
    """Earth and Sun from Mars (ICRF, au) and the light time (days)."""
    date = ephem_date_at_tt(tt_jd)
    mars, sun = ephem.Mars(), ephem.Sun()
    mars.compute(date, epoch=ephem.J2000)
    sun.compute(date, epoch=ephem.J2000)
    # Astrometric places: light time included, no aberration, mean J2000 (ICRF to 0.02").
    to_mars = scaled(unit(mars.a_ra, mars.a_dec), mars.earth_distance)
    to_sun = scaled(unit(sun.a_ra, sun.a_dec), sun.earth_distance)
    earth_from_mars = scaled(to_mars, -1.0)
    sun_from_mars = plus(to_sun, earth_from_mars)
    light_days = mars.earth_distance * AU_KM / C_KM_PER_S / 86400.0
    return earth_from_mars, sun_from_mars, light_days, date


def separation(a, b):
    return math.atan2(math.sqrt(dot(cross(a, b), cross(a, b))), dot(a, b))


def solar_longitude(tt_jd, pole, sun_from_mars, light_days):
    """Ls: the Sun's angle along Mars' orbit from the northern spring equinox."""
    # The orbit's pole from Mars' heliocentric positions a day apart.
    later = geometry(tt_jd + 1.0)[1]
    orbit_pole = normed(cross(scaled(sun_from_mars, -1.0), scaled(later, -1.0)))
    equinox = normed(cross(pole, orbit_pole))  # where the Sun crosses Mars' equator northward
    along = cross(orbit_pole, equinox)
    s = normed(sun_from_mars)
    return math.degrees(math.atan2(dot(s, along), dot(s, equinox))) % 360.0


def position_angle(ra, dec, ra_pole, dec_pole):
    return math.degrees(math.atan2(math.cos(dec_pole) * math.sin(ra_pole - ra),
                                   math.sin(dec_pole) * math.cos(dec) -
                                   math.cos(dec_pole) * math.sin(dec) * math.cos(ra_pole - ra))) % 360.0


def of_date(vector, date):
    """A J2000 direction on libastro's mean equator of the date (precession only)."""
    ra = math.atan2(vector[1], vector[0])
    dec = math.asin(vector[2] / math.sqrt(dot(vector, vector)))
    q = ephem.Equatorial(ephem.Equatorial(ra, dec, epoch=ephem.J2000), epoch=date)
    return float(q.ra), float(q.dec)


def physical(tt_jd):
    earth_from_mars, sun_from_mars, light_days, date = geometry(tt_jd)
    pole_ra, pole_dec, w = orientation(tt_jd - light_days)  # as the light left Mars
    pole = unit(pole_ra, pole_dec)
    cm, de = surface_point(earth_from_mars, pole_ra, pole_dec, w)
    ss_lon, ds = surface_point(sun_from_mars, pole_ra, pole_dec, w)
    phase = math.degrees(separation(earth_from_mars, sun_from_mars))
    distance = math.sqrt(dot(earth_from_mars, earth_from_mars))
    diameter = 2 * math.asin(EQUATORIAL_KM / (distance * AU_KM)) / DEG * 3600
    mars_ra, mars_dec = of_date(scaled(earth_from_mars, -1.0), date)
    p_ra, p_dec = of_date(pole, date)
    return {
        'central_meridian': cm, 'sub_earth_latitude': de,
        'sub_solar_longitude': ss_lon, 'sub_solar_latitude': ds,
        'solar_longitude': solar_longitude(tt_jd, pole, sun_from_mars, light_days),
        'phase_angle': phase, 'illuminated_fraction': (1 + math.cos(phase * DEG)) / 2,
        'apparent_diameter': diameter, 'distance_au': distance,
        'light_time_minutes': light_days * 1440.0,
        'north_pole_angle': position_angle(mars_ra, mars_dec, p_ra, p_dec),
    }


def tt_of_utc(y, mo, d, h, mi, s):
    leap = max(v for start, v in TAI_MINUS_UTC if start <= (y, mo, d))
    return ephem.julian_date(ephem.Date((y, mo, d, h, mi, s))) + (leap + 32.184) / 86400.0


def utc_of_tt(tt_jd):
    """The UTC reading (to the second) of a TT Julian date, from 1972 on."""
    guess = tt_jd - 69.184 / 86400.0
    for _ in range(2):
        y, mo, d, h, mi, s = ephem.Date(guess - DUBLIN_JD).tuple()
        guess = tt_jd - (tt_of_utc(y, mo, d, h, mi, 0) - ephem.julian_date(ephem.Date((y, mo, d, h, mi, 0))))
    return ephem.Date(round((guess - DUBLIN_JD) * 86400.0) / 86400.0)


FIELDS = ['central_meridian', 'sub_earth_latitude', 'sub_solar_longitude', 'sub_solar_latitude',
          'solar_longitude', 'phase_angle', 'illuminated_fraction', 'apparent_diameter', 'distance_au',
          'light_time_minutes', 'north_pole_angle']

# Readings for kestrane-cm --precise, UTC, on the leap-second table.
CLI_READINGS = [(1975, 3, 10, 6, 0, 0), (1999, 5, 1, 12, 34, 56), (2010, 5, 1, 0, 0, 0),
                (2018, 7, 27, 20, 7, 0), (2026, 12, 16, 17, 29, 57)]


def write_physical(path):
    with open(path, 'w') as out:
        out.write('utc,tt_jd,' + ','.join(FIELDS) + '\n')
        rows = []
        # Every 1826.3 days (five years) from 1900, at hours that wander.
        for i in range(41):
            rows.append(('', 2415030.5 + i * 1826.3 + (i * 0.2917) % 1.0))
        for r in CLI_READINGS:
            rows.append(('%04d-%02d-%02d %02d:%02d:%02d' % r, tt_of_utc(*r)))
        for utc, tt in rows:
            values = physical(tt)
            out.write('%s,%.8f,' % (utc, tt) + ','.join('%.6f' % values[f] for f in FIELDS) + '\n')


def central_meridian(tt_jd):
    earth_from_mars, _, light_days, _ = geometry(tt_jd)
    pole_ra, pole_dec, w = orientation(tt_jd - light_days)
    return surface_point(earth_from_mars, pole_ra, pole_dec, w)[0]


def crossings(longitude, tt_from, days):
    """Instants (TT) where the C.M. passes the longitude, by bisection to 0.01 s."""
    ahead = lambda t: (central_meridian(t) - longitude + 180.0) % 360.0 - 180.0
    found, t, step = [], tt_from, 1.0 / 24
    before = ahead(t)
    while t < tt_from + days:
        after = ahead(t + step)
        if before < 0 <= after and after - before < 90:
            low, high = t, t + step
            while (high - low) * 86400 > 0.01:
                mid = (low + high) / 2
                low, high = (mid, high) if ahead(mid) < 0 else (low, mid)
            found.append((low + high) / 2)
        t, before = t + step, after
    return found


# Sites with their transit searches: name, latitude, east longitude, the UTC
# reading near which the first transit falls (the longitude is the C.M.
# then, to 0.1 degree; the search starts two hours before), days, and the
# least altitude that counts as observable. Chosen so that the transits
# fall on either side of dusk, dawn and the least altitude.
SITES = [
    ('new-york', 40.7128, -74.0060, (2026, 12, 18, 10, 40, 0), 5, 15),
    ('tokyo', 35.6895, 139.6917, (2026, 12, 20, 19, 0, 0), 4, 60),
    ('sydney', -33.8688, 151.2093, (2018, 7, 25, 19, 30, 0), 4, 15),
    ('cape-town', -33.9249, 18.4241, (2003, 8, 27, 3, 0, 0), 4, 15),
    ('reykjavik', 64.1466, -21.9426, (2020, 10, 13, 1, 0, 0), 4, 29),
    ('santiago', -33.4489, -70.6693, (1999, 5, 1, 7, 0, 0), 4, 15),
    ('singapore', 1.3521, 103.8198, (2020, 10, 6, 17, 0, 0), 3, 15),
]


def altitudes(latitude, longitude, date):
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.date = str(latitude), str(longitude), 0, date
    site.epoch = date
    mars, sun = ephem.Mars(), ephem.Sun()
    site.pressure = 0
    mars.compute(site)
    sun.compute(site)
    geometric, sun_altitude = math.degrees(mars.alt), math.degrees(sun.alt)
    site.pressure, site.temp = 1010, 10
    mars.compute(site)
    return geometric, math.degrees(mars.alt), sun_altitude


def write_altitudes(path):
    with open(path, 'w') as out:
        out.write('site,latitude,east_longitude,west_longitude,from_utc,days,min_altitude,transit_utc,'
                  'mars_geometric,mars_refracted,sun\n')
        for name, lat, lon, near, days, least in SITES:
            target = round(central_meridian(tt_of_utc(*near)), 1) % 360.0
            start = datetime.datetime(*near) - datetime.timedelta(hours=2)
            start = start.timetuple()[:6]
            for tt in crossings(target, tt_of_utc(*start), days):
                date = utc_of_tt(tt)
                mars_geo, mars_refr, sun = altitudes(lat, lon, date)
                moment = (date.datetime() + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
                out.write('%s,%.4f,%.4f,%.1f,%04d-%02d-%02d %02d:%02d:%02d,%d,%d,%04d-%02d-%02d %02d:%02d:%02d,'
                          '%.4f,%.4f,%.4f\n' % ((name, lat, lon, target) + start + (days, least) + moment.timetuple()[:6] +
                                               (mars_geo, mars_refr, sun)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_physical(os.path.join(folder, 'ephem_mars_physical.csv'))
    write_altitudes(os.path.join(folder, 'ephem_sky_altitudes.csv'))


if __name__ == '__main__':
    main()
