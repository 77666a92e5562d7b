"""What a benchmark law is: its inputs and ranges, numpy and SymPy forms."""
import collections

Law = collections.namedtuple(
    "Law", "name target inputs numpy sympy recalled keep",
    defaults=(False, None))


def box(names, low, high):
    """The same range for each of the space-separated names."""
    return [(n, low, high) for n in names.split()]


def slower(v, c):
    """Rows of a relativistic law that stay clear of v = c."""
    return v <= 0.9 * c
