#!/usr/bin/env python3
"""Exact decimal answers for the money arithmetic test.

Reads one case a line, "<operation> <numbers...>", and writes one answer a
line: money results as exact decimals rounded to four decimals (ties to the
even digit), "overflow" when they leave the 64-bit range of ten-thousandths,
and conversions at 28 significant digits (ties to even).
"""
import sys
from decimal import Decimal, localcontext, ROUND_HALF_EVEN
from fractions import Fraction
from math import floor

LIMIT = 2**63


class Overflow(Exception):
    pass


def money(x):
    units = round(Fraction(x) * 10000)  # Fraction rounds half to even
    if units >= LIMIT or units < -LIMIT:
        raise Overflow()
    return Fraction(units, 10000)


def half_up(x, decimals):
    """Mode 1 of the shared rounding routine: a tie goes to the larger neighbour."""
    scale = 10**max(decimals, 0)
    if decimals >= 4 or (x * scale).denominator == 1:
        return x
    return Fraction(floor(x * scale + Fraction(1, 2)), scale)


def text(x):
    d = Decimal(x.numerator) / Decimal(x.denominator) if isinstance(x, Fraction) else x
    s = format(d, 'f')
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return '0' if s in ('', '-0') else s


def answer(op, a):
    f = [Fraction(Decimal(v)) for v in a]
    if op == 'product':
        return money(f[0] * f[1])
    if op == 'percent':
        return money(f[0] / 100 * f[1])
    if op == 'without':
        return money(f[0] / (1 + f[1] / 100))
    if op == 'raised':
        return money(f[0] * (1 + f[1] / 100))
    if op == 'cascade':
        amount, p1, p2, p3, casadec, arr = f[0], f[1], f[2], f[3], int(a[4]), int(a[5])
        amount = half_up(amount, casadec)
        d1 = money(p1 / 100 * amount)
        d2 = money(p2 / 100 * (amount - d1))
        d3 = money(p3 / 100 * (amount - (d1 + d2)))
        return half_up(money(d1 + d2 + d3), arr)
    if op == 'perc':
        unit, qty, price, total = f
        gross = money(price * qty)
        d = money(money(unit * qty) + money(total - gross))
        return Fraction(0) if gross == 0 else money(money(d * 100) / gross)
    if op in ('divide', 'multiply'):
        with localcontext() as ctx:
            ctx.prec = 28
            ctx.rounding = ROUND_HALF_EVEN
            x, rate = Decimal(a[0]), Decimal(a[1])
            return x / rate if op == 'divide' else x * rate
    raise ValueError(op)


for line in sys.stdin:
    op, *args = line.split()
    try:
        print(text(answer(op, args)))
    except Overflow:
        print('overflow')
