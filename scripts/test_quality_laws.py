"""Checks of the laws benchmark's parts that need neither gepfit nor gepkey.

Run with `/usr/bin/python3 -m pytest scripts/test_quality_laws.py`, or
without pytest as `/usr/bin/python3 scripts/test_quality_laws.py`.
"""
import os
import sys
import time

import numpy as np
import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import feynman_laws  # noqa: E402
import law_data  # noqa: E402
import law_exact  # noqa: E402
import law_runs  # noqa: E402
import law_text  # noqa: E402

def exported(law, body):
    """Text as gepkey's SymPy export writes it: the inputs as letters, the
    protected division's helper, then the model."""
    symbols = "".join(f"{chr(ord('a') + k)} = sympy.Symbol({n!r})\n"
                      for k, (n, _, _) in enumerate(law.inputs))
    return ("import sympy\n\n" + symbols + "\ndef _div(num, den):\n"
            "    return sympy.Piecewise((num / den, sympy.Ne(den, 0)), "
            "(-sympy.sign(num), True))\n\nmodel = " + body + "\n")


# (law, model over its inputs a, b, ... as gepkey writes it, exact?)
EXACT_CASES = [
    # The law with the least-squares fit's rounding error.
    ("I.12.2", "-1.7e-15 + 0.9999999999999998 * _div(a * b, "
     "12.566370614359172 * c * (d * d))", True),
    # Up to a scale: 1 / (4 pi) left to the coefficient.
    ("I.12.2", "0.07957747154594767 * _div(_div(a * b, c), (d * d))", True),
    ("I.6.2a", "0.3989423 * sympy.exp(-0.5000001 * a ** 2)", True),
    # The square written as |r| ** 2.000004: rounds to the square.
    ("I.12.2", "0.0795775 * _div(a * b, c * sympy.Abs(d) ** 2.000004)",
     True),
    # A divisor SymPy cannot prove nonzero keeps the protected division's
    # guard unless the check takes its ordinary branch.
    ("II.11.28", "1.0 + _div(a * b, 1.0 - 0.33333333 * (a * b))", True),
    # A search of 1/y²: the square root's absolute value of an argument
    # that keeps one sign where the law holds (v < c) is the argument.
    ("I.10.7", "_div(1, sympy.sqrt(sympy.Abs(sympy.Abs(a) ** -2 - "
     "_div(b * b, a * a * c * c))))", True),
    # A sum under the root that SymPy does not take apart.
    ("I.10.7", "sympy.sqrt(sympy.Abs(0.5 * _div(c * a * a, c + b) + "
     "0.5 * _div(c * a * a, c - b)))", True),
    # ... but not of one that changes sign there.
    ("I.10.7", "a * sympy.sqrt(sympy.Abs(1 - 2 * b / c))", False),
    # pi squared: sqrt(omega²/c² - pi²/d²).
    ("II.24.17", "sympy.sqrt(sympy.Abs(_div(a * a, b * b) - "
     "9.869604401089358 * _div(1, c * c)))", True),
    # Up to an offset.
    ("I.12.1", "2.5 + 1.0000000000000002 * (b * a)", True),
    # Scale and offset at once is another law.
    ("I.12.2", "1.5 + 0.5 * _div(a * b, c * d * d)", False),
    # The wrong power of r.
    ("I.12.2", "0.0795774715 * _div(a * b, c * d ** 3)", False),
    # A close numeric imitation is not the law.
    ("I.6.2a", "0.6 - 0.23 * a + 0.025 * a ** 2", False),
    ("I.12.1", "0.9 * a * b + 0.1 * a * b * sympy.cos(0.001 * a)", False),
]


def test_exactness_on_hand_written_models():
    for name, body, exact in EXACT_CASES:
        law = feynman_laws.find([name])[0]
        found, model = law_exact.model_is_law(exported(law, body), law)
        assert found == exact, (name, body, model)


def test_a_check_that_hangs_or_fails_is_not_exact():
    x = sympy.Symbol("x")

    def hangs(model, law):
        time.sleep(30)
        return True

    def fails(model, law):
        raise RecursionError("maximum recursion depth exceeded")

    check = law_exact._check
    try:
        for stand_in in (hangs, fails):
            law_exact._check = stand_in  # the child process inherits it
            assert not law_exact.is_exact(x, x, seconds=1), stand_in
    finally:
        law_exact._check = check
    assert law_exact.is_exact(x, x, seconds=30)


def test_rounding_keeps_digits_and_drops_rounding_error():
    x = sympy.Symbol("x")
    cases = [  # (expression, digits, rounded)
        (1e-12 + 2.00000001 * x, 4, 2 * x),
        (0.333333333 * x, 4, x / 3),
        (0.3337 * x, 4, sympy.Rational(3337, 10000) * x),
        (0.3334 * x, 3, x / 3),
        (1.72345678 * x, 4, sympy.Rational(1723, 1000) * x),
        (sympy.exp(-0.49999999 * x**2), 4, sympy.exp(-x**2 / 2)),
        (12.566370614 + x, 5, 4 * sympy.pi + x),
        (sympy.exp(0.1591549 * x), 4, sympy.exp(x / (2 * sympy.pi))),
        (6.5577 * x, 4, sympy.Rational(6558, 1000) * x),  # not 103 / (5 pi)
    ]
    for expression, digits, expected in cases:
        assert law_exact.rounded(expression, digits) == expected, expression


def test_numpy_and_sympy_forms_agree_on_random_rows():
    for law in feynman_laws.LAWS:
        x, y = law_data.training_rows(law, 20, seed=7)
        expression = law_exact.law_expression(law, positive=False)
        symbols = [sympy.Symbol(n, real=True) for n, _, _ in law.inputs]
        assert expression.free_symbols <= set(symbols), law.name
        function = sympy.lambdify(symbols, expression, "numpy")
        assert np.allclose(function(*x.T), y, rtol=1e-9, atol=1e-12), \
            law.name


def test_names_are_distinct_and_files_readable():
    names = [law.name for law in feynman_laws.LAWS]
    assert len(names) == len(set(names))
    for law in feynman_laws.LAWS:
        inputs = [n for n, _, _ in law.inputs]
        assert len(inputs) == len(set(inputs)) <= 9, law.name
        assert law.target not in inputs, law.name
        assert all(lo < hi for _, lo, hi in law.inputs), law.name


def test_stretched_ranges_contain_training_ranges():
    cases = [  # (range, stretched)
        ((1, 5), (5 / 7, 7)),
        ((0, 1), (-0.5, 1.5)),
        ((-2, 2), (-4, 4)),
        ((3, 10), (30 / 13.5, 13.5)),
    ]
    for (low, high), expected in cases:
        assert np.allclose(law_data.stretched(low, high), expected)


def test_rows_stay_in_their_ranges():
    for law in feynman_laws.LAWS:
        lows = np.array([lo for _, lo, _ in law.inputs])
        highs = np.array([hi for _, _, hi in law.inputs])
        x, y = law_data.training_rows(law, 50, seed=3)
        assert ((x >= lows) & (x <= highs)).all(), law.name
        x, y = law_data.stretched_rows(law, 50, seed=3)
        assert len(y) == 50 and np.isfinite(y).all(), law.name
        outside = (x < lows) | (x > highs)
        assert outside.any(axis=1).all(), law.name
        wide = np.array([law_data.stretched(lo, hi) for lo, hi in
                         zip(lows, highs)])
        assert ((x >= wide[:, 0]) & (x <= wide[:, 1])).all(), law.name
        positive = lows > 0
        assert (x[:, positive] > 0).all(), law.name


def test_noise_is_one_percent_of_the_spread():
    law = feynman_laws.find(["I.12.1"])[0]
    x, clean = law_data.training_rows(law, 300, seed=11)
    _, noisy = law_data.training_rows(law, 300, seed=11, noise=0.01)
    ratio = np.std(noisy - clean) / np.std(clean)
    assert 0.008 < ratio < 0.012


def test_r_square():
    y = np.array([1.0, 2.0, 3.0, 4.0])
    cases = [  # (predictions, R-square)
        (y.copy(), 1.0),
        (np.full(4, 2.5), 0.0),
        (np.array([1.0, 2.0, 3.0, np.nan]), float("-inf")),
        (np.array([1.0, 2.0]), float("-inf")),
        (None, float("-inf")),
    ]
    for predicted, expected in cases:
        assert law_runs.r_square(y, predicted) == expected, predicted


def test_printed_law_reads_as_the_evaluator_computes():
    x = np.array([-2.0, -0.5, 0.0, 0.5, 3.0])
    y = np.array([1.5, -1.0, 2.0, 0.0, -0.25])
    cases = [  # (printed law, its values with the evaluator's operations)
        ("1/(x2 + x1^2 + 3)", 1 / (y + x**2 + 3)),
        ("-x1^2", -(x**2)),  # ^ binds before the leading minus
        ("2^-x1", 2.0**-x),
        ("0.5^cos(x1)", 0.5**np.cos(x)),
        ("(-3)^x2", 3.0**y),  # a^b is |a|^b
        ("log(x1) + sqrt(x2)", np.log(np.abs(x)) + np.sqrt(np.abs(y))),
        ("cbrt(x1)", np.sign(x) * np.abs(x)**0.3333333333333333),
        ("round(x1) - abs(x2)", np.array([-2.0, -1.0, 0.0, 1.0, 3.0])
         - np.abs(y)),
        ("x1/x2", np.array([-2 / 1.5, 0.5, 0.0, -1.0, -12.0])),  # 0.5/0 = -1
        ("1.5e-3*exp(x1) - 2*x1*x2", 1.5e-3 * np.exp(x) - 2 * x * y),
        ('3*"a b"', 3 * x),
    ]
    for text, expected in cases:
        columns = {"x1": x, "x2": y, "a b": x}
        got = law_text.evaluate(text, columns, len(x))
        assert np.allclose(got, expected, rtol=1e-15, atol=0), text
    for text in ["x1 +", "x3", "sin(x1", "x1 x2"]:
        try:
            law_text.evaluate(text, {"x1": x, "x2": y}, len(x))
        except (ValueError, IndexError):
            continue
        raise AssertionError(text)


def test_printed_law_is_the_line_after_the_final_model():
    log = ("Generation 3: R-square = 0.9, size 5: x1\n"
           "Final model: R-square = 1.000000000000000, size 13\n"
           "  1/(x2 + x1^2 + 3)\n  as scored: 0 + 1*(1/(3+x2))\n")
    assert law_text.printed_law(log) == "1/(x2 + x1^2 + 3)"
    assert law_text.printed_law("No model scored.\n") is None
    law = np.array([1.0, 2.0, 0.0])
    key = np.array([1.0, 2.0 * (1 + 1e-13), 1e-14])
    assert law_text.largest_gap(law, key) < 1e-12


if __name__ == "__main__":
    for name, test in sorted(globals().items()):
        if name.startswith("test_") and callable(test):
            test()
            print("ok", name)
