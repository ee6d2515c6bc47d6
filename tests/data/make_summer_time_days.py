#!/usr/bin/env python3
"""Writes summer_time_days.csv: for each region and year, the first and the
last day of summer time as whole days, read from the system's tz database
through Python's zoneinfo.

A whole day counts as summer time when its local noon is, and the day the
clocks go back counts too (summer time holds at its start), as the program's
1993-1997 calendar counts them.

Usage: python3 make_summer_time_days.py > summer_time_days.csv
"""
import datetime
import zoneinfo

# Each region's zone, its standard offset from UTC in hours, and its first year.
REGIONS = [("US", "America/New_York", -5, 1967), ("UK", "Europe/London", 0, 1968), ("Europe", "Europe/Brussels", 1, 1977)]
LAST_YEAR = 2100


def is_summer(zone, standard, day, hour):
    # By the offset, not the database's summer-time flag: London kept UTC+1
    # as its standard time from 1968 to 1971, which the program counts as summer.
    t = datetime.datetime(day.year, day.month, day.day, hour, tzinfo=zone)
    return t.utcoffset() > datetime.timedelta(hours=standard)


def summer_days(zone, standard, year):
    day = datetime.date(year, 1, 1)
    first = last = None
    while day.year == year:
        noon = is_summer(zone, standard, day, 12)
        midnight = is_summer(zone, standard, day, 0)
        if noon and first is None:
            first = day
        if first is not None and last is None and midnight and not noon:
            last = day
        day += datetime.timedelta(days=1)
    # British Standard Time, 1968 to 1971, ran on across the new years.
    if first is not None and last is None:
        last = datetime.date(year, 12, 31)
    return first, last


# Days of the year, 1 = 1 January. Europe is read as Europe/Brussels, which
# has kept the EU rule since it began in 1977.
print("region,year,first_day,last_day")
for region, name, standard, start in REGIONS:
    zone = zoneinfo.ZoneInfo(name)
    for year in range(start, LAST_YEAR + 1):
        first, last = summer_days(zone, standard, year)
        print(f"{region},{year},{first.timetuple().tm_yday},{last.timetuple().tm_yday}")
