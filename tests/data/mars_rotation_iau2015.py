#!/usr/bin/env python3
"""Mars' rotation (IAU 2015) and the planetographic point under a direction,
shared by the scripts that make reference tables; plain Python, nothing
else imported.
"""
import math

DEG = math.pi / 180.0

# IAU WGCCRE 2015, Archinal et al., Celest. Mech. Dyn. Astron. 130:22 (2018),
# table 2 (Mars after Kuchynka et al., Icarus 229, 2014). Each periodic
# term is (amplitude, phase, rate per Julian century).
POLE_RA = (317.269202, -0.10927547, [
    (0.000068, 198.991226, 19139.4819985), (0.000238, 226.292679, 38280.8511281),
    (0.000052, 249.663391, 57420.7251593), (0.000009, 266.183510, 76560.6367950),
    (0.419057, 79.398797, 0.5042615)])
POLE_DEC = (54.432516, -0.05827105, [
    (0.000051, 122.433576, 19139.9407476), (0.000141, 43.058401, 38280.8753272),
    (0.000031, 57.663379, 57420.7517205), (0.000005, 79.476401, 76560.6495004),
    (1.591274, 166.325722, 0.5042615)])
PRIME_MERIDIAN = (176.049863, 350.891982443297, [
    (0.000145, 129.071773, 19140.0328244), (0.000157, 36.352167, 38281.0473591),
    (0.000040, 56.668646, 57420.9295360), (0.000001, 67.364003, 76560.2552215),
    (0.000001, 104.792680, 95700.4387578), (0.584542, 95.391654, 0.5042615)])
# Archinal et al. (2018), table 4: Mars' radii, km.
EQUATORIAL_KM, POLAR_KM = 3396.19, 3376.20
J2000 = 2451545.0


def unit(ra, dec):
    return [math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def scaled(a, k):
    return [x * k for x in a]


def plus(a, b):
    return [x + y for x, y in zip(a, b)]


def normed(a):
    return scaled(a, 1.0 / math.sqrt(dot(a, a)))


def series(model, t_centuries, wave):
    base, rate, terms = model
    return base + rate * t_centuries + sum(a * wave((p + r * t_centuries) * DEG) for a, p, r in terms)


def orientation(tt_jd):
    """The pole (unit vector, ICRF) and W in degrees, at a TT Julian date."""
    d = tt_jd - J2000
    t = d / 36525.0
    ra = series(POLE_RA, t, math.sin)
    dec = series(POLE_DEC, t, math.cos)
    w0, rate, terms = PRIME_MERIDIAN
    w = math.fmod(w0 + math.fmod(rate * d, 360.0), 360.0)
    w += sum(a * math.sin((p + r * t) * DEG) for a, p, r in terms)
    return ra * DEG, dec * DEG, w * DEG


def surface_point(direction, pole_ra, pole_dec, w):
    """West longitude and planetographic latitude (degrees) under a direction."""
    pole = unit(pole_ra, pole_dec)
    node = [-math.sin(pole_ra), math.cos(pole_ra), 0.0]  # Mars' equator ascends the ICRF equator here
    meridian = plus(scaled(node, math.cos(w)), scaled(cross(pole, node), math.sin(w)))
    ninety_east = cross(pole, meridian)
    v = normed(direction)
    east = math.atan2(dot(v, ninety_east), dot(v, meridian))
    centric = math.asin(dot(v, pole))
    graphic = math.atan(math.tan(centric) * (EQUATORIAL_KM / POLAR_KM) ** 2)
    return (-east / DEG) % 360.0, graphic / DEG
