"""One gepfit run on a law's rows under a time limit, and its scores."""
import os
import signal
import subprocess
import time

import numpy as np

# How long a run may take to write its model after the stop signal.
GRACE_SECONDS = 30


def has_time_option(gepfit):
    """Whether this gepfit limits its own run time with --time=SECONDS."""
    shown = subprocess.run([gepfit, "--help"], capture_output=True, text=True,
                           check=False)
    return "--time" in shown.stdout + shown.stderr


def run_gepfit(gepfit, arguments, seconds, own_limit, log_path):
    """Runs gepfit with --time=`seconds` when it has the option (then SIGINT
    only stops a run that overruns it by GRACE_SECONDS), else stopped by
    SIGINT after `seconds`; gepfit keeps its best model either way.
    Returns (exit status, wall seconds of the whole process)."""
    if own_limit:
        arguments = arguments + [f"--time={seconds:g}"]
    start = time.monotonic()
    with open(log_path, "w") as log:
        child = subprocess.Popen([gepfit] + arguments, stdout=log,
                                 stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
        try:
            status = child.wait(seconds + (GRACE_SECONDS if own_limit else 0))
        except subprocess.TimeoutExpired:
            child.send_signal(signal.SIGINT)
            try:
                status = child.wait(GRACE_SECONDS)
            except subprocess.TimeoutExpired:
                child.kill()
                status = child.wait()
    return status, time.monotonic() - start


def predictions(gepkey, key, data):
    """gepkey's predictions of the key file's model on the data's rows, or
    None when it could not make them."""
    done = subprocess.run([gepkey, "predict", key, data], capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        return None
    try:
        return np.array([float(v) for v in done.stdout.split()])
    except ValueError:
        return None


def r_square(y, predicted):
    """1 - residual / total sum of squares; -inf when the predictions are
    missing, of the wrong count, or not all finite."""
    if predicted is None or len(predicted) != len(y):
        return float("-inf")
    if not np.all(np.isfinite(predicted)):
        return float("-inf")
    total = np.sum((y - np.mean(y))**2)
    return float(1 - np.sum((y - predicted)**2) / total)


def exported_sympy(gepkey, key):
    """The key file's model as gepkey's SymPy text, or None."""
    done = subprocess.run([gepkey, "export", "--lang", "sympy", key],
                          capture_output=True, text=True, check=False)
    return done.stdout if done.returncode == 0 else None


def key_exists(path):
    return os.path.exists(path) and os.path.getsize(path) > 0
