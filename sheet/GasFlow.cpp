/*
 * Solves the steady gas-flow equation for flow, either pressure, diameter or length, reading the
 * other figures from the shared gas record. Each solver gets its compressibility through
 * z_between, which averages the two pressures, runs nx19_z and leaves both figures in globals. The
 * transmission factor follows from Reynolds number, diameter and roughness, and needs iteration
 * below the fully turbulent limit. A compressibility of 0 marks figures outside the method's
 * range, and the solvers turn it into not-a-number.
 */
#include "sheet/GasFlow.h"

#include <cmath>
#include <cstdio>
#include <limits>

GasValues gas;
uint8_t units_metric = 1;

GasValues gas_defaults() {
    GasValues g;
    g.Q = 393038;
    g.HHV = 38.5;
    g.E = 0;
    g.pu = atmosphere_kpa + 6895;
    g.pd = atmosphere_kpa + 3700;
    g.D = 0.847;
    g.L = 1300000;
    g.H = 0;
    g.e = 0.000015;
    g.T = kelvin_offset + 20;
    g.mu = 0.000011;
    g.G = 0.6;
    g.N2 = 1.0;
    g.CO2 = 2.0;
    g.Df = 0.97;
    g.z = 0.8936;
    return g;
}

// The same mean as mean_pressure_cubic with the factor p1 - p2 divided out, so equal pressures
// give that pressure instead of 0/0. For 6 and 3 both forms give 2/3 × (9 - 2) = 4.67.
double mean_pressure(double p1, double p2) { return 2.0 / 3.0 * (p1 + p2 - p1 * p2 / (p1 + p2)); }

// Needs p1 and p2 to differ: equal values make this 0/0, and the not-a-number spreads through the
// terms built on it.
double mean_pressure_cubic(double p1, double p2) {
    return 2.0 / 3.0 * (p1 * p1 * p1 - p2 * p2 * p2) / (p1 * p1 - p2 * p2);
}

double gas_density(double p, double T, double z) { return (p / 101.325) * 0.7636 * (0.998 / z) * (288.15 / T); }

double transmission_step(double F, double Re) { return std::log(Re / (F * 1.413)) * 1.737177928; }

namespace {

struct Nx19Scale {
    double pi, tau;
};
Nx19Scale nx19_scale(double pm, double T, double G, double N2, double CO2) {
    double Ft = 226.29 / (99.15 + 211.9 * G - (CO2 + 1.681 * N2));
    double Fp = 156.47 / (160.8 - 7.22 * G + (CO2 - 0.392 * N2));
    return {pm * 0.001 * Fp / 6.89476, T * 0.002 * 1.8 * Ft};
}

}  // namespace

double nx19_mean_pressure = 0;

std::string nx19_range_text(double pm, double T, double G, double N2, double CO2) {
    Nx19Scale k = nx19_scale(pm, T, G, N2, CO2);
    char buf[160];
    // The negated comparisons are also true for not-a-number, so such a figure gets a message
    // instead of passing as in range. The limits must stay equal to those in nx19_z.
    if (!(k.pi < 4) && std::isfinite(pm)) {
        std::snprintf(buf, sizeof buf, "mean pressure %.0f kPag is above the range of the NX-19 method",
                      pm - atmosphere_kpa);
    } else if (!(k.pi > 0)) {
        std::snprintf(buf, sizeof buf, "mean pressure %.0f kPag is below the range of the NX-19 method",
                      pm - atmosphere_kpa);
    } else if (!(k.tau > 0.84 && k.tau < 1.4)) {
        std::snprintf(buf, sizeof buf, "temperature %.1f dC is outside the range of the NX-19 method",
                      T - kelvin_offset);
    } else {
        return "";
    }
    return buf;
}

double nx19_z(double pm, double T, double G, double N2, double CO2) {
    const auto [pi, tau] = nx19_scale(pm, T, G, N2, CO2);
    // pi must be above 0 because it is a divisor below. The 0 returned is a marker that the
    // solvers test with !(z > 0), not a compressibility.
    if (!(pi > 0 && pi < 4 && tau > 0.84 && tau < 1.4)) return 0;
    double t2 = tau * tau, t3 = t2 * tau, t4 = t3 * tau, t5 = t4 * tau;
    double m = 0.0330378 / t2 - 0.0221323 / t3 + 0.0161353 / t5;
    double n = (0.265827 / t2 + 0.0457697 / t4 - 0.133185 / tau) / m;
    double pi2 = pi * pi, pi3 = pi2 * pi;
    double B = (3 - m * n * n) / (9 * m * pi2);
    double pi23 = std::pow(pi, 0.3) * pi2;
    double Ea;
    // The correction Ea is pieced together by region and the pieces meet: at tau 1.09 both sides
    // reduce to 1 - 0.00075 × pi23, and at pi 1.3 the last terms vanish because 1.3 squared is
    // 1.69.
    if (tau >= 1.09) {
        double u = tau - 1.09, su = std::sqrt(u);
        double k = 2.17 + 1.4 * su - pi;
        Ea = 1 - 0.00075 * pi23 * std::exp(-20 * u) - 0.0011 * su * pi2 * k * k;
    } else {
        double y = 1.09 - tau;
        double y2 = y * y, y3 = y2 * y, y4 = y3 * y, y6 = y4 * y2;
        if (pi <= 1.3) {
            Ea = 1 - 0.00075 * pi23 * (2 - std::exp(-20 * y)) - 1.317 * y4 * pi * (1.69 - pi2);
        } else {
            // The constant is 1.69 × 2^1.25, the value the other arm reaches at tau 0.88, so W has
            // no jump there.
            double W = tau >= 0.88 ? (pi - 1.3) * (4.019520048709197 - pi2)
                                   : (pi - 1.3) * (1.69 * std::pow(2.0, 1.25 + 80 * (0.88 - tau) * (0.88 - tau)) - pi2);
            Ea = 1 - 0.00075 * pi23 * (2 - std::exp(-20 * y)) +
                 0.455 * (200 * y6 - 0.03249 * y + 2.0167 * y2 - 18.028 * y3 + 42.844 * y4) * W;
        }
    }
    double b = (9 * n - 2 * m * n * n * n) / (54 * m * pi3) - Ea / (2 * m * pi2);
    double Dd = std::pow(b + std::sqrt(b * b + B * B * B), 1.0 / 3.0);
    double Fpv = std::sqrt(B / Dd - Dd + n / (3 * pi)) / (1 + 0.00132 / std::pow(tau, 3.25));
    return 1 / (Fpv * Fpv);
}

namespace {

// Transmission factor F and the drag factor that goes with it for a Reynolds number and a diameter.
void transmission(double Re, double D, double tolerance, double& F, double& Dfac) {
    // Roughness and drag factor come from gas, but the diameter is a parameter because
    // diameter_for_flow tries values that are not in gas.D.
    double x = 3.7 * D / gas.e;
    double Ft = std::log(x) * 1.737177928;
    double Re_t = std::pow(x, 1 / gas.Df) * 1.413 * Ft;
    // From Re_t upward F depends only on diameter and roughness. Below it F stands on both sides
    // of its equation, so it is found by repeated substitution, starting from 1.
    if (Re >= Re_t) {
        F = Ft;
        Dfac = 1;
        return;
    }
    F = 1.0;
    for (int pass = 0; pass < max_passes; ++pass) {
        double prev = F;
        F = transmission_step(prev, Re);
        if (std::fabs(F - prev) <= tolerance || !std::isfinite(F)) break;
    }
    Dfac = gas.Df;
}

double z_between(double p1, double p2) {
    nx19_mean_pressure = mean_pressure(p1, p2);
    gas.z = nx19_z(nx19_mean_pressure, gas.T, gas.G, gas.N2, gas.CO2);
    return gas.z;
}

// Every formula divides by z: without one there is no result, and iterating on it would only spin.
constexpr double no_result = std::numeric_limits<double>::quiet_NaN();

double reynolds_per_flow(double D) { return 0.0004336 / gas.mu * gas.G / D; }

// The shared start of the two pressure computations.
struct PressureTerms {
    double F, Dfac, a, k;
};
PressureTerms pressure_terms() {
    double R = reynolds_per_flow(gas.D);
    // The floor is written back to gas, so a zero or negative flow is replaced there too.
    if (gas.Q < 0.1) gas.Q = 0.1;
    double Re = R * gas.Q;
    if (Re < 10) Re = 10;
    PressureTerms t{};
    transmission(Re, gas.D, 1e-7, t.F, t.Dfac);
    t.a = 0.0683911 * gas.G * gas.H / gas.T;
    t.k = gas.Q * gas.Q * gas.G * gas.T * gas.L / (std::pow(gas.D, 5) * 4635022561.0);
    return t;
}

}  // namespace

double flow_from_pressures() {
    double z = z_between(gas.pu, gas.pd);
    if (!(z > 0)) return no_result;
    double pm2 = mean_pressure_cubic(gas.pu, gas.pd);
    const double G = gas.G, T = gas.T, H = gas.H, L = gas.L, D = gas.D;
    double K = 68081 * std::pow(D, 2.5) *
               std::sqrt(gas.pu * gas.pu - gas.pd * gas.pd - 0.0683911 * G * H * pm2 * pm2 / (T * z)) /
               std::sqrt(G * T * L * z);
    double R = reynolds_per_flow(D);
    double x = 3.7 * D / gas.e;
    double Ft = std::log(x) * 1.737177928;
    double Re_t = std::pow(x, 1 / gas.Df) * 1.413 * Ft;
    double Q = K * Ft;
    double Re = R * Q;
    if (Re >= Re_t) return Q;
    double F = 10;
    // The inner loop settles F for a fixed Reynolds number; the outer one then renews flow and
    // Reynolds number from it. The finite checks end both loops at once on not-a-number, which no
    // tolerance test would accept.
    for (int outer = 0; outer < max_passes; ++outer) {
        double Re_prev = Re;
        for (int pass = 0; pass < max_passes; ++pass) {
            double prev = F;
            F = transmission_step(F, Re_prev);
            if (std::fabs(F - prev) <= 1e-7 || !std::isfinite(F)) break;
        }
        Q = F * gas.Df * K;
        Re = R * Q;
        if (std::fabs(Re - Re_prev) <= 1e-7 || !std::isfinite(Re)) break;
    }
    return Q;
}

double upstream_pressure() {
    PressureTerms t = pressure_terms();
    // Starting at pd itself would make mean_pressure_cubic 0/0.
    double p = gas.pd + 0.1;
    for (int pass = 0; pass < max_passes; ++pass) {
        double prev = p;
        double z = z_between(p, gas.pd);
        if (!(z > 0)) return no_result;
        double pm2 = mean_pressure_cubic(p, gas.pd);
        p = std::sqrt(gas.pd * gas.pd + t.a * pm2 * pm2 / z + t.k * z / (t.F * t.F * t.Dfac * t.Dfac));
        if (std::fabs(prev - p) <= 1e-7 || !std::isfinite(p)) break;
    }
    return p;
}

double downstream_pressure() {
    PressureTerms t = pressure_terms();
    double p = gas.pu - 0.1;
    for (int pass = 0; pass < max_passes; ++pass) {
        double prev = p;
        double z = z_between(gas.pu, p);
        if (!(z > 0)) return no_result;
        double pm2 = mean_pressure_cubic(gas.pu, p);
        double v = gas.pu * gas.pu - t.a * pm2 * pm2 / z - t.k * z / (t.F * t.F * t.Dfac * t.Dfac);
        // The required drop in squared pressure exceeds the inlet pressure squared, so there is no
        // real root; atmospheric pressure is returned instead.
        if (v < 0) return atmosphere_kpa;
        p = std::sqrt(v);
        if (std::fabs(prev - p) <= 1e-7 || !std::isfinite(p)) break;
    }
    return p;
}

double diameter_for_flow() {
    double z = z_between(gas.pu, gas.pd);
    if (!(z > 0)) return no_result;
    double pm2 = mean_pressure_cubic(gas.pu, gas.pd);
    const double G = gas.G, T = gas.T, Q = gas.Q;
    double drive = gas.pu * gas.pu - gas.pd * gas.pd - 0.0683911 * G * gas.H * pm2 * pm2 / (T * z);
    double Dt = 0.001;
    for (int pass = 0; pass < max_passes; ++pass) {
        double prev = Dt;
        double Re = 0.0004336 / gas.mu * G / Dt * Q;
        double F, Dfac;
        transmission(Re, Dt, 1e-14, F, Dfac);
        // The diameter enters the equation to the fifth power, hence the 0.2. Re and F depend on
        // the trial diameter, so both are renewed on each pass while z and drive stay fixed.
        Dt = std::pow(gas.L * G * z * T * Q * Q / (4635022561.0 * F * F * Dfac * Dfac * drive), 0.2);
        if (std::fabs(Dt - prev) <= 1e-7) break;
    }
    return Dt;
}

double length_for_flow() {
    double z = z_between(gas.pu, gas.pd);
    if (!(z > 0)) return no_result;
    double pm2 = mean_pressure_cubic(gas.pu, gas.pd);
    const double G = gas.G, T = gas.T, Q = gas.Q, D = gas.D;
    double Re = reynolds_per_flow(D) * Q;
    double F, Dfac;
    transmission(Re, D, 1e-7, F, Dfac);
    // Length affects neither Re, F nor z, so the equation is solved for it directly, without
    // iteration.
    return std::pow(D, 5) * 4635022561.0 * F * F * Dfac * Dfac / (G * z * T * Q * Q) *
           (gas.pu * gas.pu - gas.pd * gas.pd - 0.0683911 * G * gas.H * pm2 * pm2 / (T * z));
}
