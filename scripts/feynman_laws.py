"""Physical laws from the Feynman lectures, as symbolic-regression benchmarks.

These are the laws of the Feynman catalogue that the symbolic-regression
literature samples (Udrescu and Tegmark's "AI Feynman" set, also used by
SRBench), restricted to those gepfit's function symbols can write: no
arcsin, tanh or other missing functions. Each law has its inputs with the
uniform sampling range the catalogue gives them, a numpy function over
those inputs in that order, and the same law as SymPy text over the same
names (pi, exp, sqrt, sin, cos, log are SymPy's).

Ranges marked `recalled` are written from memory of the catalogue where it
departs from its usual [1, 5]; they may differ a little from the published
table. `keep` is an optional condition on the stretched rows only, for
laws with a singularity just outside the training box (v < c in the
relativistic laws): rows beyond it would measure the pole, not the model.
"""
from feynman_laws_i import LAWS_I
from feynman_laws_ii import LAWS_II

LAWS = LAWS_I + LAWS_II


def find(names):
    """The laws named in `names` (all when empty), in catalogue order."""
    if not names:
        return list(LAWS)
    known = {law.name: law for law in LAWS}
    missing = [n for n in names if n not in known]
    if missing:
        raise KeyError("no such law: " + ", ".join(missing))
    return [known[n] for n in names]
