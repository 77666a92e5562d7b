"""Checks that every benchmark law has a unit for each variable and that
each law is dimensionally consistent with those units.

Run with `/usr/bin/python3 -m pytest scripts/test_law_units.py`, or
without pytest as `/usr/bin/python3 scripts/test_law_units.py`.
"""
import os
import re
import sys
import tempfile
from fractions import Fraction

import numpy as np
import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import feynman_laws  # noqa: E402
import law_data  # noqa: E402
import law_units  # noqa: E402
import quality_laws  # noqa: E402

# A dimension: the exponents of the SI base dimensions, in this order.
BASE = ("m", "kg", "s", "A", "K", "mol", "cd")
NONE = (Fraction(0),) * len(BASE)


def dim(**exponents):
    return tuple(Fraction(exponents.get(b, 0)) for b in BASE)


# The unit symbols the laws use, and some more of UDUNITS-2's SI units.
SYMBOLS = {
    "m": dim(m=1), "g": dim(kg=1), "s": dim(s=1), "A": dim(A=1),
    "K": dim(K=1), "mol": dim(mol=1), "cd": dim(cd=1),
    "rad": NONE, "sr": NONE, "Hz": dim(s=-1),
    "N": dim(m=1, kg=1, s=-2), "Pa": dim(m=-1, kg=1, s=-2),
    "J": dim(m=2, kg=1, s=-2), "W": dim(m=2, kg=1, s=-3),
    "C": dim(s=1, A=1), "V": dim(m=2, kg=1, s=-3, A=-1),
    "F": dim(m=-2, kg=-1, s=4, A=2), "ohm": dim(m=2, kg=1, s=-3, A=-2),
    "Wb": dim(m=2, kg=1, s=-2, A=-1), "T": dim(kg=1, s=-2, A=-1),
    "H": dim(m=2, kg=1, s=-2, A=-2),
}
PREFIXES = ("da", "Y", "Z", "E", "P", "T", "G", "M", "k", "h", "d", "c",
            "m", "u", "n", "p", "f", "a", "z", "y")

_TOKEN = re.compile(r"\s*(?:(\d+(?:\.\d+)?)|([A-Za-z_]+)|(\*\*|[*./()^+-]))")


def plus(a, b):
    return tuple(x + y for x, y in zip(a, b))


def times(a, k):
    return tuple(x * k for x in a)


def describe(d):
    """The dimension as base units with exponents, "1" for none."""
    parts = [b if e == 1 else f"{b}^{e}" for b, e in zip(BASE, d) if e]
    return " ".join(parts) or "1"


def _tokens(unit):
    found, at = [], 0
    while at < len(unit.rstrip()):
        match = _TOKEN.match(unit, at)
        if match is None:
            raise ValueError(f"{unit!r}: cannot read {unit[at:]!r}")
        number, symbol, op = match.groups()
        if symbol and unit[match.end():match.end() + 1].isdigit():
            raise ValueError(f"{unit!r}: write {symbol}^N, not {symbol}N")
        found.append(("number", number) if number else
                     ("symbol", symbol) if symbol else ("op", op))
        at = match.end()
    return found


def _symbol(name, unit):
    if name in SYMBOLS:
        return SYMBOLS[name]
    for prefix in PREFIXES:
        if name.startswith(prefix) and name[len(prefix):] in SYMBOLS:
            return SYMBOLS[name[len(prefix):]]
    raise ValueError(f"{unit!r}: unknown unit symbol {name!r}")


def unit_dimension(unit):
    """The dimension of a UDUNITS-2 unit string: symbols with an optional
    SI prefix, products by `*`, `.` or a space, `/`, integer powers by `^`
    and parentheses. `*` and `/` bind equally, left to right."""
    tokens = _tokens(unit)
    if not tokens:
        raise ValueError("an empty unit (write 1 for a pure number)")
    at = 0

    def peek():
        return tokens[at] if at < len(tokens) else (None, None)

    def take(kind=None, value=None):
        nonlocal at
        token = peek()
        if token[0] is None or (kind and token[0] != kind) or \
                (value and token[1] != value):
            raise ValueError(f"{unit!r}: expected {value or kind}, "
                             f"found {token[1]!r}")
        at += 1
        return token

    def product():
        d = power()
        while peek()[1] not in (None, ")"):
            if peek()[1] in ("*", "."):
                take()
                d = plus(d, power())
            elif peek()[1] == "/":
                take()
                d = plus(d, times(power(), -1))
            else:  # juxtaposed: a product
                d = plus(d, power())
        return d

    def power():
        d = base()
        if peek()[1] in ("^", "**"):
            take()
            sign = -1 if peek()[1] == "-" else 1
            if peek()[1] in ("-", "+"):
                take()
            exponent = take("number")[1]
            if not exponent.isdigit():
                raise ValueError(f"{unit!r}: exponent {exponent} is not an "
                                 "integer")
            d = times(d, sign * int(exponent))
        return d

    def base():
        kind, value = take()
        if value == "(":
            d = product()
            take("op", ")")
            return d
        if kind == "number":
            return NONE
        if kind == "symbol":
            return _symbol(value, unit)
        raise ValueError(f"{unit!r}: unexpected {value!r}")

    d = product()
    if at != len(tokens):
        raise ValueError(f"{unit!r}: unexpected {peek()[1]!r}")
    return d


class Inconsistent(Exception):
    pass


_ONE_ARGUMENT = (sympy.exp, sympy.log, sympy.sin, sympy.cos)


def expression_dimension(expr, dims):
    """The dimension of a SymPy expression whose symbols have the
    dimensions `dims` (by name); raises Inconsistent where a sum adds
    unlike terms, a function takes an argument with a dimension, or a
    power's exponent is not a pure number."""
    if expr.is_Symbol:
        if expr.name not in dims:
            raise Inconsistent(f"{expr.name} has no unit")
        return dims[expr.name]
    if not expr.free_symbols:
        return NONE  # a number: 2, pi, sqrt(2*pi)
    if isinstance(expr, sympy.Add):
        terms = [(t, expression_dimension(t, dims)) for t in expr.args]
        if len({d for _, d in terms}) > 1:
            raise Inconsistent("unlike terms in a sum: " + ", ".join(
                f"{t} [{describe(d)}]" for t, d in terms))
        return terms[0][1]
    if isinstance(expr, sympy.Mul):
        d = NONE
        for factor in expr.args:
            d = plus(d, expression_dimension(factor, dims))
        return d
    if isinstance(expr, sympy.Pow):
        base, exponent = expr.args
        d, e = (expression_dimension(base, dims),
                expression_dimension(exponent, dims))
        if e != NONE:
            raise Inconsistent(f"the exponent of {expr} is [{describe(e)}]")
        if d == NONE:
            return NONE
        value = exponent.doit()
        if not value.is_Rational:
            raise Inconsistent(f"{base} [{describe(d)}] is raised to the "
                               f"power {exponent}, not a rational number")
        return times(d, Fraction(int(value.p), int(value.q)))
    if isinstance(expr, _ONE_ARGUMENT):
        d = expression_dimension(expr.args[0], dims)
        if d != NONE:
            raise Inconsistent(f"the argument of {expr.func.__name__} is "
                               f"[{describe(d)}]: {expr.args[0]}")
        return NONE
    raise Inconsistent(f"cannot check a {type(expr).__name__}: {expr}")


def law_problem(law, units):
    """Why the law is not consistent with `units` (name: unit), or None.
    The law's text is read as written, without SymPy's simplifications."""
    names = [law.target] + [n for n, _, _ in law.inputs]
    missing = [n for n in names if n not in units]
    if missing:
        return "no unit for " + ", ".join(missing)
    # Each name a plain symbol: SymPy would read gamma, beta, E, I or S
    # as its own functions and constants.
    symbols = {n: sympy.Symbol(n) for n in names}
    expr = sympy.sympify(law.sympy, locals=symbols, evaluate=False)
    unknown = {s.name for s in expr.free_symbols} - set(names)
    if unknown:
        return "unknown names " + ", ".join(sorted(unknown))
    try:
        dims = {n: unit_dimension(units[n]) for n in names}
        d = expression_dimension(expr, dims)
    except (Inconsistent, ValueError) as failure:
        return str(failure)
    if d != dims[law.target]:
        return (f"the law is [{describe(d)}], its target {law.target} "
                f"[{units[law.target]}] is [{describe(dims[law.target])}]")
    return None


def test_unit_strings_read_as_their_dimensions():
    same = [  # units of one dimension
        ("J", "kg*m^2/s^2", "N m", "kg.m^2.s^-2", "W*s",
         "C*V", "kJ"),
        ("N", "kg m/s^2", "kg.m/s/s", "J/m", "C*V/m", "Pa*m^2"),
        ("m^3/(kg*s^2)", "N*m^2/kg^2", "m^3 kg^-1 s^-2"),
        ("1", "rad", "m/m", "sr", "J/(N*m)", "2"),
        ("1/s", "s^-1", "Hz", "rad/s", "1/ms"),
        ("F", "C/V", "s/ohm", "A^2*s^4/(kg*m^2)"),
        ("T", "Wb/m^2", "V*s/m^2", "kg/(A*s^2)", "N/(A*m)"),
        ("H", "Wb/A", "ohm*s"), ("W", "J/s", "V*A"), ("Pa", "N/m^2"),
        ("J/K", "m^2*kg/(s^2*K)"), ("mol", "mmol"), ("cd", "kcd"),
    ]
    for group in same:
        dims = {u: describe(unit_dimension(u)) for u in group}
        assert len(set(dims.values())) == 1, dims
    assert unit_dimension("m^3/(kg*s^2)") == dim(m=3, kg=-1, s=-2)
    for wrong in ["m2", "degC", "\u03a9", "m^", "(m", "m)", "m^0.5",
                  "", "kg**", "/s", "m^x"]:
        try:
            unit_dimension(wrong)
        except ValueError:
            continue
        raise AssertionError(f"{wrong!r} should not read as a unit")


def test_every_variable_of_every_law_has_one_unit():
    laws = {law.name: law for law in feynman_laws.LAWS}
    assert set(law_units.UNITS) == set(laws), \
        set(law_units.UNITS) ^ set(laws)
    for name, law in laws.items():
        names = {law.target} | {n for n, _, _ in law.inputs}
        assert set(law_units.UNITS[name]) == names, \
            (name, set(law_units.UNITS[name]) ^ names)


def test_units_are_plain_udunits_text():
    for name, units in law_units.UNITS.items():
        for variable, unit in units.items():
            where = f"{name} {variable}[{unit}]"
            assert re.fullmatch(r"[A-Za-z0-9^*./() -]+", unit), where
            assert unit.strip() == unit, where
            assert not re.search(r"deg|Cel|Ohm|\u03a9", unit), where
            try:
                unit_dimension(unit)
            except ValueError as failure:
                raise AssertionError(f"{where}: {failure}")


def test_every_law_is_dimensionally_consistent():
    problems = []
    for law in feynman_laws.LAWS:
        problem = law_problem(law, law_units.UNITS[law.name])
        if problem:
            problems.append(f"{law.name} ({law.sympy}): {problem}")
    assert not problems, "inconsistent units:\n  " + "\n  ".join(problems)


def test_the_check_finds_wrong_units():
    cases = [  # (law, variable, wrong unit, what the check says)
        ("I.12.2", "r", "s", "its target"),
        ("I.12.2", "F", "J", "its target"),
        ("I.12.11", "B", "V", "unlike terms"),
        ("I.40.1", "kb", "J", "argument of exp"),
        ("I.44.4", "V1", "m^2", "argument of log"),
        ("I.29.16", "theta1", "m", "unlike terms"),
        ("I.50.26", "t", "1", "argument of cos"),
        ("I.6.2a", "theta", "m", "argument of exp"),
        ("II.11.28", "alpha", "1", "unlike terms"),
        ("I.8.14", "y2", "", "empty unit"),
        ("I.8.14", "y2", "furlong", "unknown unit"),
    ]
    for name, variable, unit, said in cases:
        law = feynman_laws.find([name])[0]
        units = dict(law_units.UNITS[name], **{variable: unit})
        problem = law_problem(law, units)
        assert problem and said in problem, (name, variable, unit, problem)
    law = feynman_laws.find(["I.12.2"])[0]
    units = dict(law_units.UNITS["I.12.2"])
    del units["epsilon"]
    assert "no unit for epsilon" in law_problem(law, units)
    x, y = sympy.symbols("x y")
    for expr in [x**y, 2**x]:
        try:
            expression_dimension(expr, {"x": dim(m=1), "y": NONE})
        except Inconsistent:
            continue
        raise AssertionError(expr)


def test_units_come_in_header_order():
    law = feynman_laws.find(["I.12.2"])[0]
    assert law_units.units_of(law) == ["N", "C", "C", "F/m", "m"]
    for law in feynman_laws.LAWS:
        units = law_units.units_of(law)
        assert len(units) == 1 + len(law.inputs), law.name


def test_data_files_with_and_without_units():
    law = feynman_laws.find(["I.12.2"])[0]
    x, y = law_data.training_rows(law, 3, seed=5)
    rows = "".join(",".join(repr(float(v)) for v in [t, *i]) + "\n"
                   for t, i in zip(y, x))
    with tempfile.TemporaryDirectory() as work:
        plain, with_units = (os.path.join(work, n) for n in ("a", "b"))
        law_data.write_rows(plain, law, x, y)
        law_data.write_rows(with_units, law, x, y, law_units.units_of(law))
        with open(plain) as f:
            assert f.read() == "F,q1,q2,epsilon,r\n" + rows
        with open(with_units) as f:
            assert f.read() == "F[N],q1[C],q2[C],epsilon[F/m],r[m]\n" + rows
        data = np.loadtxt(with_units, delimiter=",", skiprows=1, ndmin=2)
        assert np.array_equal(data[:, 0], y)
        try:
            law_data.write_rows(plain, law, x, y, ["N"])
        except ValueError:
            pass
        else:
            raise AssertionError("write_rows took one unit for five columns")


def test_the_benchmark_writes_units_only_when_asked():
    law = feynman_laws.find(["II.34.29b"])[0]
    with tempfile.TemporaryDirectory() as work:
        train, tests = quality_laws.prepare(law, 0.0, work)
        paths = [train] + [path for path, _ in tests.values()]
        assert len(paths) == 3
        for path in paths:
            with open(path) as f:
                assert f.readline() == "E,g_,h,Jz,mom,B\n", path
    with tempfile.TemporaryDirectory() as work:
        train, tests = quality_laws.prepare(law, 0.01, work, units=True)
        for path in [train] + [path for path, _ in tests.values()]:
            with open(path) as f:
                assert f.readline() == ("E[J],g_[1],h[J*s],Jz[J*s],"
                                        "mom[A*m^2],B[T]\n"), path
    argv = sys.argv
    try:
        sys.argv = ["quality_laws.py", "build"]
        assert not quality_laws.arguments().units
        sys.argv = ["quality_laws.py", "build", "--units", "--", "-i5"]
        args = quality_laws.arguments()
        assert args.units and args.options == ["-i5"]
    finally:
        sys.argv = argv


if __name__ == "__main__":
    failed = 0
    for name, test in sorted(globals().items()):
        if name.startswith("test_") and callable(test):
            try:
                test()
            except AssertionError as failure:
                failed += 1
                print(f"FAIL {name}: {failure}", file=sys.stderr)
                continue
            print("ok", name)
    sys.exit(1 if failed else 0)
