"""The law gepfit prints, read back and evaluated on rows.

The console's compact law is what a user copies out; this reads it as
written, with the operations of gepfit's evaluator (a^b is |a|^b, sqrt and
log take |a|, cbrt keeps the sign, a division by 0 gives -sign(a)), so that
it can be held against the saved key file's predictions.
"""
import math
import re

import numpy as np

TOKEN = re.compile(r'\s*(?:(?P<number>(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)'
                   r'|(?P<name>[A-Za-z_][A-Za-z0-9_]*)'
                   r'|(?P<quoted>"(?:[^"\\]|\\.)*")'
                   r'|(?P<symbol>[-+*/^()]))')


def _divide(a, b):
    with np.errstate(divide="ignore", invalid="ignore"):
        q = np.true_divide(a, np.where(b == 0, 1.0, b))
    return np.where(b != 0, q, np.where(a < 0, 1.0,
                                        np.where(a > 0, -1.0, 0.0)))


def _libm(function):
    """A C library function on every element: numpy's own sin, cos, exp,
    log and pow part from glibc's in the last bit on about half of all
    arguments, and a law that cancels magnifies that bit."""
    each = np.frompyfunc(function, 1, 1)
    return lambda a: np.asarray(each(np.asarray(a, dtype=float)), dtype=float)


def _safe(function):
    """function(a), with NaN where the C library reports a domain or range
    error by raising, as C returns it (or infinity for an overflow)."""
    def value(*a):
        try:
            return function(*a)
        except OverflowError:
            return math.inf
        except ValueError:
            return math.nan
    return value


_cos, _sin = _libm(_safe(math.cos)), _libm(_safe(math.sin))
_exp = _libm(_safe(math.exp))
_log = _libm(lambda a: -math.inf if a == 0 else _safe(math.log)(a))
# C's pow(0, b < 0) is infinity where Python's raises.
_pow = np.frompyfunc(
    lambda a, b: math.inf if a == 0 and b < 0 else _safe(math.pow)(a, b), 2, 1)

FUNCTIONS = {
    "abs": np.abs,
    "cos": _cos,
    "sin": _sin,
    "exp": _exp,
    "log": lambda a: _log(np.abs(a)),
    "sqrt": lambda a: np.sqrt(np.abs(a)),
    "cbrt": lambda a: np.sign(a) * _power(np.abs(a), 0.3333333333333333),
    # Halfway cases away from zero, as C's round.
    "round": lambda a: np.sign(a) * np.floor(np.abs(a) + 0.5),
}


def _power(a, b):
    """|a|^b by the C library's pow."""
    return np.asarray(_pow(np.abs(np.asarray(a, dtype=float)),
                           np.asarray(b, dtype=float)), dtype=float)


def _tokens(text):
    at, found = 0, []
    while at < len(text):
        if text[at:].strip() == "":
            break
        match = TOKEN.match(text, at)
        if match is None:
            raise ValueError(f"cannot read {text[at:]!r}")
        found.append((match.lastgroup, match.group(match.lastgroup)))
        at = match.end()
    return found


class _Reader:
    """Precedence: ^ (to the right) over a leading minus over * and / over
    + and -, as the compact law is written."""

    def __init__(self, text, columns):
        self.tokens = _tokens(text)
        self.at = 0
        self.columns = columns

    def take(self, symbol):
        if (self.at < len(self.tokens)
                and self.tokens[self.at] == ("symbol", symbol)):
            self.at += 1
            return True
        return False

    def whole(self):
        value = self.sum()
        if self.at != len(self.tokens):
            raise ValueError(f"left over: {self.tokens[self.at:]}")
        return value

    def sum(self):
        value = self.product()
        while True:
            if self.take("+"):
                value = value + self.product()
            elif self.take("-"):
                value = value - self.product()
            else:
                return value

    def product(self):
        value = self.unary()
        while True:
            if self.take("*"):
                value = value * self.unary()
            elif self.take("/"):
                value = _divide(value, self.unary())
            else:
                return value

    def unary(self):
        return -self.unary() if self.take("-") else self.power()

    def power(self):
        base = self.primary()
        if self.take("^"):
            with np.errstate(all="ignore"):
                return _power(base, self.unary())
        return base

    def primary(self):
        if self.take("("):
            value = self.sum()
            if not self.take(")"):
                raise ValueError("a ( without its )")
            return value
        kind, text = self.tokens[self.at]
        self.at += 1
        if kind == "number":
            return float(text)
        if kind == "quoted":
            text = re.sub(r"\\(.)", r"\1", text[1:-1])
        if text in ("inf", "nan"):
            return float(text)
        if text in FUNCTIONS and self.take("("):
            argument = self.sum()
            if not self.take(")"):
                raise ValueError(f"{text}( without its )")
            with np.errstate(all="ignore"):
                return FUNCTIONS[text](argument)
        if text in self.columns:
            return self.columns[text]
        raise ValueError(f"unknown name {text!r}")


def evaluate(text, columns, rows):
    """The printed law `text` on `rows` rows of `columns` (name: array)."""
    value = _Reader(text, columns).whole()
    return np.broadcast_to(np.asarray(value, dtype=float), (rows,)).copy()


def printed_law(log_text):
    """The compact law of a gepfit report: the line after 'Final model:'."""
    lines = log_text.splitlines()
    for k, line in enumerate(lines):
        if line.startswith("Final model:") and k + 1 < len(lines):
            return lines[k + 1].strip()
    return None


def largest_gap(law, predicted):
    """The largest difference between the printed law's values and the key
    file's predictions, relative to the larger of the row's value and the
    predictions' root mean square (a row near 0 cannot be judged alone)."""
    scale = np.sqrt(np.mean(predicted**2))
    floor = np.maximum(np.maximum(np.abs(law), np.abs(predicted)), scale)
    with np.errstate(all="ignore"):
        gaps = np.abs(law - predicted) / np.where(floor > 0, floor, 1.0)
    return float(np.max(gaps)) if len(gaps) else 0.0
