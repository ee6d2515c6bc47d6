#!/usr/bin/env python3
"""Prints when longitude 290 W crosses Mars' central meridian after
2025-01-10 19:11 UTC, from JPL's DE405 and the IAU 2015 rotation model
written apart from the program (make_de405_sky.py's physical numbers),
bisected to 0.01 s:

    /usr/bin/python3 tests/data/make_de405_crossing.py

Light time to Mars, its orientation at emission; TT = UTC + 69.184 s (37
leap seconds in 2025).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_de405_sky import physical  # noqa: E402

TT_MINUS_UTC_DAYS = 69.184 / 86400.0
JD_2025_01_10 = 2460685.5  # 0h UTC


def central_meridian(tt_jd):
    return physical(tt_jd)[0]


def main():
    lead = lambda jd: (central_meridian(jd) - 290.0 + 180.0) % 360.0 - 180.0  # noqa: E731
    low = JD_2025_01_10 + (19 * 60 + 11) / 1440.0 + TT_MINUS_UTC_DAYS
    high = low + 180.0 / 86400.0
    assert lead(low) < 0 < lead(high)
    while (high - low) * 86400.0 > 0.001:
        middle = (low + high) / 2
        if lead(middle) < 0:
            low = middle
        else:
            high = middle
    seconds = (low - TT_MINUS_UTC_DAYS - JD_2025_01_10) * 86400.0 - (19 * 3600 + 12 * 60)
    print('2025-01-10 19:12:%05.2f UTC' % seconds)


if __name__ == '__main__':
    main()
