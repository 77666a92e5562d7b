"""Whether a model found by gepfit is its law, symbolically.

The model is the SymPy expression `gepkey export --lang sympy` writes. Its
numbers become exact: a simple fraction (or one times or over pi) when
they are one to a few significant digits, else the number rounded to them;
numbers that are zero but for rounding error become 0, and the protected
division takes its ordinary branch (the data never divides by zero), and
an absolute value (the square root's and the power's, which protect them)
whose argument keeps one sign on the law's rows is that argument or its
negation. The model is then exact when model - law or model / law simplifies to a
constant: the law up to an offset or a scale, as the symbolic-regression
literature counts it. SymPy's simplify can run for ever, so each check runs
in a child process that is stopped after a time limit (not exact then).
"""
import fractions
import math
import multiprocessing
import random

import sympy

# Numbers below this size are the least-squares fit's rounding error (the
# laws' own constants and values are of order 1e-3 to 1e4).
ZERO = 1e-9
# The largest denominator of the fractions the laws' constants are (and
# numerator, of their multiples of pi).
SMALL_DENOMINATOR = 20


def law_expression(law, positive=True):
    """The law's SymPy expression over its inputs' symbols."""
    names = {n: _symbol(n, lo, positive) for n, lo, _ in law.inputs}
    return sympy.sympify(law.sympy, locals=names)


def _symbol(name, low, positive):
    if positive and low > 0:
        return sympy.Symbol(name, positive=True)
    return sympy.Symbol(name, real=True)


def model_expression(exported, law, positive=True):
    """The `model` of gepkey's exported SymPy text over the law's symbols
    (positive where the law's range is)."""
    space = {}
    exec(compile(exported, "<gepkey export>", "exec"), space)
    model = sympy.sympify(space["model"])
    names = {n: _symbol(n, lo, positive) for n, lo, _ in law.inputs}
    return model.xreplace(
        {s: names[s.name] for s in model.free_symbols if s.name in names})


def unprotected(expr):
    """The expression with each protected division's ordinary branch."""
    return expr.replace(lambda e: isinstance(e, sympy.Piecewise),
                        lambda e: e.args[0][0])


def _law_rows(law, count=40, seed=1):
    """Rows of the law's inputs drawn from its ranges, those it keeps."""
    draw = random.Random(seed)
    rows = []
    for _ in range(count * 10):
        row = [draw.uniform(lo, hi) for _, lo, hi in law.inputs]
        if law.keep is None or law.keep(*row):
            rows.append(row)
        if len(rows) == count:
            break
    return rows


def without_abs(expr, law):
    """Each absolute value whose argument keeps one sign on rows of the
    law's ranges, replaced by its argument or the argument's negation."""
    rows = _law_rows(law)
    names = [n for n, _, _ in law.inputs]

    def sign(e):
        symbols = {s.name: s for s in e.args[0].free_symbols}
        if not symbols.keys() <= set(names):
            return 0
        values = []
        for row in rows:
            at = {symbols[n]: v for n, v in zip(names, row) if n in symbols}
            value = complex(e.args[0].xreplace(at).evalf())
            if value.imag != 0 or not math.isfinite(value.real):
                return 0
            values.append(value.real)
        if values and all(v > 0 for v in values):
            return 1
        if values and all(v < 0 for v in values):
            return -1
        return 0

    return expr.replace(
        lambda e: isinstance(e, sympy.Abs) and sign(e) != 0,
        lambda e: sign(e) * e.args[0])


def _keeps_one_sign(expression, law):
    """Whether the law's value keeps one sign on rows of its ranges."""
    symbols = {s.name: s for s in expression.free_symbols}
    names = [n for n, _, _ in law.inputs]
    signs = set()
    for row in _law_rows(law):
        at = {symbols[n]: v for n, v in zip(names, row) if n in symbols}
        value = complex(expression.xreplace(at).evalf())
        if value.imag != 0 or not math.isfinite(value.real) or value.real == 0:
            return False
        signs.add(value.real > 0)
    return len(signs) == 1


def simple_number(value, digits=4):
    """The number as an exact SymPy number: a fraction with a small
    denominator, or one times or over pi or pi² (the laws' 1/3, 3/5, 4 pi,
    1/(2 pi), pi²), when it is one to `digits` significant digits; else the
    number rounded to `digits` significant digits. Tiny numbers are 0."""
    value = float(value)
    if abs(value) < ZERO:
        return sympy.Integer(0)
    tolerance = 10.0**-digits
    for factor, exact in ((1.0, sympy.Integer(1)), (math.pi, sympy.pi),
                          (1 / math.pi, 1 / sympy.pi),
                          (math.pi**2, sympy.pi**2),
                          (1 / math.pi**2, 1 / sympy.pi**2)):
        near = fractions.Fraction(value / factor).limit_denominator(
            SMALL_DENOMINATOR)
        small = exact == 1 or abs(near.numerator) <= SMALL_DENOMINATOR
        if small and abs(near * factor - value) <= tolerance * abs(value):
            return sympy.Rational(near.numerator, near.denominator) * exact
    return sympy.Rational(f"{value:.{digits}g}")


def rounded(expr, digits=4):
    """The expression with each number made a simple exact number."""
    return expr.xreplace(
        {f: simple_number(f, digits) for f in expr.atoms(sympy.Float)})


def _is_constant(expr):
    return len(expr.free_symbols) == 0 and expr.is_finite is not False


def _check(model, law, one_sign=False):
    """Whether model - law or model / law simplifies to a constant. SymPy
    leaves a sum under a root alone (sqrt(a/2 + b/2) / sqrt(a + b)), so
    for a law that keeps one sign where it holds (`one_sign`) the ratio of
    the squares is tried too: a model that is continuous there and whose
    square is a constant times the law's is a constant times the law."""
    if _is_constant(sympy.simplify(model - law)):
        return True
    ratio = sympy.simplify(model / law)
    if _is_constant(ratio) and ratio != 0:
        return True
    if not one_sign:
        return False
    squares = sympy.simplify(model**2 / law**2)
    return _is_constant(squares) and squares != 0


def _child(model, law, one_sign, sender):
    try:
        sender.send(_check(model, law, one_sign))
    except Exception:  # any SymPy failure counts as not exact
        sender.send(False)


def is_exact(model, law, seconds=30, one_sign=False):
    """Whether `model` is `law` up to an offset or a scale, giving up (not
    exact) after `seconds` of simplifying; `one_sign`: the law keeps one
    sign where it holds."""
    context = multiprocessing.get_context("fork")
    receiver, sender = context.Pipe(duplex=False)
    child = context.Process(target=_child, args=(model, law, one_sign, sender))
    child.start()
    exact = receiver.poll(seconds) and receiver.recv()
    if child.is_alive():
        child.terminate()
    child.join()
    return bool(exact)


def model_is_law(exported, law, digits=4, seconds=30):
    """The whole check on gepkey's exported text; (exact, rounded model)."""
    model = rounded(
        without_abs(unprotected(model_expression(exported, law)), law), digits)
    expression = law_expression(law)
    one_sign = _keeps_one_sign(expression, law)
    return is_exact(model, expression, seconds, one_sign), model
