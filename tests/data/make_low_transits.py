#!/usr/bin/env python3
"""Writes ephem_low_transits.csv: Mars low in the sky at its transits, where
refraction is a tenth of a degree or more, from XEphem's libastro (Debian's
python3-ephem), computed apart from Kestrane's own code:

    /usr/bin/python3 tests/data/make_low_transits.py tests/data

At sites where Mars culminates between 4 and 11 degrees:
- kind "meridian": Mars' transit of the local meridian (libastro's
  next_transit) in the night that begins at local mean noon of night_date;
- kind "cm": the transits of a longitude over the central meridian, found as
  make_ephem_references.py finds them, over `days` days from from_utc.
Each with Mars' topocentric altitude without air and with 1010 hPa and 10 C,
and the Sun's without air.
"""
import datetime
import math
import os
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ephem_references import altitudes, central_meridian, crossings, tt_of_utc, utc_of_tt  # noqa: E402

# name, latitude, east longitude, the night's date, days of C.M. transits.
SITES = [
    ('oslo', 59.9139, 10.7522, (2018, 7, 27), 3),
    ('edinburgh', 55.9533, -3.1883, (2018, 7, 30), 3),
    ('punta-arenas', -53.1638, -70.9171, (2007, 12, 24), 3),
    ('ushuaia', -54.8019, -68.3030, (2022, 12, 8), 3),
]


def rounded(date):
    moment = (date.datetime() + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
    return moment.strftime('%Y-%m-%d %H:%M:%S')


def meridian_transit(lat, lon, night):
    """Mars' transit after local mean noon of the night's date."""
    noon = ephem.Date(datetime.datetime(*night, 12)) - lon / 360.0
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.pressure = str(lat), str(lon), 0, 0
    site.date = noon
    transit = site.next_transit(ephem.Mars())
    assert transit - noon < 1.0
    return transit


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, 'ephem_low_transits.csv'), 'w') as out:
        out.write('kind,site,latitude,east_longitude,night_date,west_longitude,from_utc,days,transit_utc,'
                  'mars_geometric,mars_refracted,sun\n')
        for name, lat, lon, night, days in SITES:
            place = '%s,%.4f,%.4f,%04d-%02d-%02d' % ((name, lat, lon) + night)
            transit = meridian_transit(lat, lon, night)
            geo, refr, sun = altitudes(lat, lon, transit)
            out.write('meridian,%s,,,,%s,%.4f,%.4f,%.4f\n' % (place, rounded(transit), geo, refr, sun))
            # A longitude on the C.M. at that transit, and its transits from two hours before.
            near = ephem.Date(transit).tuple()[:5] + (0,)
            target = round(central_meridian(tt_of_utc(*near)), 1) % 360.0
            start = (datetime.datetime(*near) - datetime.timedelta(hours=2)).timetuple()[:6]
            for tt in crossings(target, tt_of_utc(*start), days):
                date = utc_of_tt(tt)
                geo, refr, sun = altitudes(lat, lon, date)
                out.write('cm,%s,%.1f,%04d-%02d-%02d %02d:%02d:%02d,%d,%s,%.4f,%.4f,%.4f\n' %
                          ((place, target) + start + (days, rounded(date), geo, refr, sun)))


if __name__ == '__main__':
    main()
