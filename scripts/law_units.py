"""The SI unit of each variable of each benchmark law, in UDUNITS-2 syntax."""
# Angles and angular arguments are pure numbers (1), angular frequencies
# 1/s, temperatures K. Constants that are inputs of a law (G, c, h, kb,
# epsilon) have their physical units; h is Planck's constant, the laws
# write h/(2*pi) for the reduced one.

UNITS = {
    # The first volume: mechanics, radiation, heat.
    "I.6.2a": {"f": "1", "theta": "1"},
    "I.6.2": {"f": "1", "sigma": "1", "theta": "1"},
    "I.6.2b": {"f": "1", "sigma": "1", "theta": "1", "theta1": "1"},
    "I.8.14": {"d": "m", "x1": "m", "x2": "m", "y1": "m", "y2": "m"},
    "I.9.18": {"F": "N", "m1": "kg", "m2": "kg", "G": "m^3/(kg*s^2)",
               "x1": "m", "x2": "m", "y1": "m", "y2": "m", "z1": "m",
               "z2": "m"},
    "I.10.7": {"m": "kg", "m_0": "kg", "v": "m/s", "c": "m/s"},
    # A dot product, here of two displacements.
    "I.11.19": {"A": "m^2", "x1": "m", "x2": "m", "x3": "m", "y1": "m",
                "y2": "m", "y3": "m"},
    # mu is the coefficient of friction, Nn the normal force.
    "I.12.1": {"F": "N", "mu": "1", "Nn": "N"},
    "I.12.2": {"F": "N", "q1": "C", "q2": "C", "epsilon": "F/m", "r": "m"},
    "I.12.4": {"Ef": "V/m", "q1": "C", "epsilon": "F/m", "r": "m"},
    "I.12.5": {"F": "N", "q2": "C", "Ef": "V/m"},
    "I.12.11": {"F": "N", "q": "C", "Ef": "V/m", "B": "T", "v": "m/s",
                "theta": "1"},
    "I.13.4": {"K": "J", "m": "kg", "v": "m/s", "u": "m/s", "w": "m/s"},
    "I.13.12": {"U": "J", "m1": "kg", "m2": "kg", "r1": "m", "r2": "m",
                "G": "m^3/(kg*s^2)"},
    "I.14.3": {"U": "J", "m": "kg", "g": "m/s^2", "z": "m"},
    "I.14.4": {"U": "J", "k_spring": "N/m", "x": "m"},
    "I.15.3x": {"x1": "m", "x": "m", "u": "m/s", "c": "m/s", "t": "s"},
    "I.15.3t": {"t1": "s", "x": "m", "c": "m/s", "u": "m/s", "t": "s"},
    "I.15.10": {"p": "kg*m/s", "m_0": "kg", "v": "m/s", "c": "m/s"},
    "I.16.6": {"v1": "m/s", "c": "m/s", "v": "m/s", "u": "m/s"},
    "I.18.4": {"r": "m", "m1": "kg", "m2": "kg", "r1": "m", "r2": "m"},
    "I.18.12": {"tau": "N*m", "r": "m", "F": "N", "theta": "1"},
    "I.18.16": {"L": "kg*m^2/s", "m": "kg", "r": "m", "v": "m/s",
                "theta": "1"},
    "I.24.6": {"E": "J", "m": "kg", "omega": "1/s", "omega_0": "1/s",
               "x": "m"},
    "I.25.13": {"Volt": "V", "q": "C", "C": "F"},
    # n is the refractive index.
    "I.27.6": {"foc": "m", "d1": "m", "d2": "m", "n": "1"},
    "I.29.4": {"k": "1/m", "omega": "1/s", "c": "m/s"},
    "I.29.16": {"x": "m", "x1": "m", "x2": "m", "theta1": "1",
                "theta2": "1"},
    "I.30.3": {"Int": "W/m^2", "Int_0": "W/m^2", "theta": "1", "n": "1"},
    "I.32.5": {"Pwr": "W", "q": "C", "a": "m/s^2", "epsilon": "F/m",
               "c": "m/s"},
    "I.32.17": {"Pwr": "W", "epsilon": "F/m", "c": "m/s", "Ef": "V/m",
                "r": "m", "omega": "1/s", "omega_0": "1/s"},
    "I.34.8": {"omega": "1/s", "q": "C", "v": "m/s", "B": "T",
               "p": "kg*m/s"},
    "I.34.10": {"omega": "1/s", "c": "m/s", "v": "m/s", "omega_0": "1/s"},
    "I.34.14": {"omega": "1/s", "c": "m/s", "v": "m/s", "omega_0": "1/s"},
    "I.34.27": {"E": "J", "h": "J*s", "omega": "1/s"},
    "I.37.4": {"Int": "W/m^2", "I1": "W/m^2", "I2": "W/m^2", "delta": "1"},
    "I.38.12": {"r": "m", "m": "kg", "q": "C", "h": "J*s",
                "epsilon": "F/m"},
    "I.39.10": {"E": "J", "pr": "Pa", "V": "m^3"},
    "I.39.11": {"E": "J", "gamma": "1", "pr": "Pa", "V": "m^3"},
    # n counts molecules.
    "I.39.22": {"pr": "Pa", "n": "1", "T": "K", "V": "m^3", "kb": "J/K"},
    # n and n_0 are numbers of molecules per volume.
    "I.40.1": {"n": "1/m^3", "n_0": "1/m^3", "m": "kg", "x": "m", "T": "K",
               "g": "m/s^2", "kb": "J/K"},
    # Energy per area and per unit of angular frequency.
    "I.41.16": {"L_rad": "J/m^2", "omega": "1/s", "T": "K", "h": "J*s",
                "kb": "J/K", "c": "m/s"},
    # mu_drift is the mobility as velocity per force, q*Ve/d the force.
    "I.43.16": {"v": "m/s", "mu_drift": "s/kg", "q": "C", "Ve": "V",
                "d": "m"},
    "I.43.31": {"D": "m^2/s", "mob": "s/kg", "T": "K", "kb": "J/K"},
    # A is the molecule's cross section.
    "I.43.43": {"kappa": "W/(m*K)", "gamma": "1", "kb": "J/K", "A": "m^2",
                "v": "m/s"},
    "I.44.4": {"E": "J", "n": "1", "kb": "J/K", "T": "K", "V1": "m^3",
               "V2": "m^3"},
    "I.47.23": {"c": "m/s", "gamma": "1", "pr": "Pa", "rho": "kg/m^3"},
    "I.48.2": {"E": "J", "m": "kg", "v": "m/s", "c": "m/s"},
    "I.50.26": {"x": "m", "x1": "m", "omega": "1/s", "t": "s",
                "alpha": "1"},

    # The second volume: fields and matter.
    "II.2.42": {"Pwr": "W", "kappa": "W/(m*K)", "T1": "K", "T2": "K",
                "A": "m^2", "d": "m"},
    "II.3.24": {"flux": "W/m^2", "Pwr": "W", "r": "m"},
    "II.4.23": {"Volt": "V", "q": "C", "epsilon": "F/m", "r": "m"},
    # p_d is an electric dipole moment.
    "II.6.11": {"Volt": "V", "epsilon": "F/m", "p_d": "C*m", "theta": "1",
                "r": "m"},
    "II.6.15a": {"Ef": "V/m", "epsilon": "F/m", "p_d": "C*m", "r": "m",
                 "x": "m", "y": "m", "z": "m"},
    "II.6.15b": {"Ef": "V/m", "epsilon": "F/m", "p_d": "C*m", "theta": "1",
                 "r": "m"},
    "II.8.7": {"E": "J", "q": "C", "epsilon": "F/m", "d": "m"},
    "II.8.31": {"E_den": "J/m^3", "epsilon": "F/m", "Ef": "V/m"},
    "II.10.9": {"Ef": "V/m", "sigma_den": "C/m^2", "epsilon": "F/m",
                "chi": "1"},
    "II.11.3": {"x": "m", "q": "C", "Ef": "V/m", "m": "kg",
                "omega_0": "1/s", "omega": "1/s"},
    "II.11.17": {"n": "1/m^3", "n_0": "1/m^3", "kb": "J/K", "T": "K",
                 "theta": "1", "p_d": "C*m", "Ef": "V/m"},
    "II.11.20": {"Pol": "C/m^2", "n_rho": "1/m^3", "p_d": "C*m",
                 "Ef": "V/m", "kb": "J/K", "T": "K"},
    # alpha is the polarizability as a volume (p = alpha*epsilon*E), n the
    # number of atoms per volume.
    "II.11.27": {"Pol": "C/m^2", "n": "1/m^3", "alpha": "m^3",
                 "epsilon": "F/m", "Ef": "V/m"},
    # theta is the dielectric constant.
    "II.11.28": {"theta": "1", "n": "1/m^3", "alpha": "m^3"},
    "II.13.17": {"B": "T", "epsilon": "F/m", "c": "m/s", "I": "A",
                 "r": "m"},
    "II.13.23": {"rho_c": "C/m^3", "rho_c_0": "C/m^3", "v": "m/s",
                 "c": "m/s"},
    "II.13.34": {"j": "A/m^2", "rho_c_0": "C/m^3", "v": "m/s", "c": "m/s"},
    # mom is a magnetic moment.
    "II.15.4": {"E": "J", "mom": "A*m^2", "B": "T", "theta": "1"},
    "II.15.5": {"E": "J", "p_d": "C*m", "Ef": "V/m", "theta": "1"},
    "II.21.32": {"Volt": "V", "q": "C", "epsilon": "F/m", "r": "m",
                 "v": "m/s", "c": "m/s"},
    "II.24.17": {"k": "1/m", "omega": "1/s", "c": "m/s", "d": "m"},
    "II.27.16": {"flux": "W/m^2", "epsilon": "F/m", "c": "m/s",
                 "Ef": "V/m"},
    "II.27.18": {"E_den": "J/m^3", "epsilon": "F/m", "Ef": "V/m"},
    "II.34.2a": {"I": "A", "q": "C", "v": "m/s", "r": "m"},
    "II.34.2": {"mom": "A*m^2", "q": "C", "v": "m/s", "r": "m"},
    # g_ is the g-factor.
    "II.34.11": {"omega": "1/s", "g_": "1", "q": "C", "B": "T", "m": "kg"},
    "II.34.29a": {"mom": "A*m^2", "q": "C", "h": "J*s", "m": "kg"},
    # Jz is an angular momentum, so Jz/(h/(2*pi)) is a pure number.
    "II.34.29b": {"E": "J", "g_": "1", "h": "J*s", "Jz": "J*s",
                  "mom": "A*m^2", "B": "T"},
    "II.35.18": {"n": "1/m^3", "n_0": "1/m^3", "kb": "J/K", "T": "K",
                 "mom": "A*m^2", "B": "T"},
    # H is the field of Feynman's H = B - M/(epsilon*c^2), in tesla; M the
    # magnetization; alpha the pure number of the mean field.
    "II.36.38": {"f": "1", "mom": "A*m^2", "H": "T", "kb": "J/K", "T": "K",
                 "alpha": "1", "epsilon": "F/m", "c": "m/s", "M": "A/m"},
    "II.37.1": {"E": "J", "mom": "A*m^2", "B": "T", "chi": "1"},
    # Y is Young's modulus, sigma Poisson's ratio, mu_S the shear modulus.
    "II.38.3": {"F": "N", "Y": "Pa", "A": "m^2", "d": "m", "x": "m"},
    "II.38.14": {"mu_S": "Pa", "Y": "Pa", "sigma": "1"},

    # The third volume: quanta.
    "III.4.32": {"n": "1", "h": "J*s", "omega": "1/s", "kb": "J/K",
                 "T": "K"},
    "III.4.33": {"E": "J", "h": "J*s", "omega": "1/s", "kb": "J/K",
                 "T": "K"},
    "III.7.38": {"omega": "1/s", "mom": "A*m^2", "B": "T", "h": "J*s"},
    "III.8.54": {"prob": "1", "E_n": "J", "t": "s", "h": "J*s"},
    "III.9.52": {"prob": "1", "p_d": "C*m", "Ef": "V/m", "t": "s",
                 "h": "J*s", "omega": "1/s", "omega_0": "1/s"},
    "III.10.19": {"E": "J", "mom": "A*m^2", "Bx": "T", "By": "T",
                  "Bz": "T"},
    "III.12.43": {"L": "J*s", "n": "1", "h": "J*s"},
    "III.13.18": {"v": "m/s", "E_n": "J", "d": "m", "k": "1/m",
                  "h": "J*s"},
    "III.14.14": {"I": "A", "I_0": "A", "q": "C", "Volt": "V", "kb": "J/K",
                  "T": "K"},
    "III.15.12": {"E": "J", "U": "J", "k": "1/m", "d": "m"},
    "III.15.14": {"m": "kg", "h": "J*s", "E_n": "J", "d": "m"},
    "III.15.27": {"k": "1/m", "alpha": "1", "n": "1", "d": "m"},
    # f, an angular distribution, is a pure number like beta and alpha.
    "III.17.37": {"f": "1", "beta": "1", "alpha": "1", "theta": "1"},
    "III.19.51": {"E": "J", "m": "kg", "q": "C", "h": "J*s", "n": "1",
                  "epsilon": "F/m"},
    # A_vec is the vector potential.
    "III.21.20": {"j": "A/m^2", "rho_c_0": "C/m^3", "q": "C",
                  "A_vec": "T*m", "m": "kg"},
}


def units_of(law):
    """The units of the law's data file's columns: target first, then the
    inputs in their order."""
    units = UNITS[law.name]
    return [units[law.target]] + [units[n] for n, _, _ in law.inputs]
