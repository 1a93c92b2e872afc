// Steady flow of natural gas through one pipe: the AGA flow equation with the NX-19 supercompressibility
// factor. The working values are shared with the pipe-network solver; pressures are absolute kPa inside,
// gauge kPa on the sheet.
#pragma once

#include <cstdint>
#include <string>

constexpr double atmosphere_kpa = 101.325;
constexpr double kelvin_offset = 273.15;

struct GasValues {
    double Q = 0;                // flow, standard m3/h
    double HHV = 0;              // higher heating value, MJ/standard m3
    double E = 0;                // energy flow, TJ/day
    double pu = atmosphere_kpa;  // upstream pressure, kPa absolute
    double pd = atmosphere_kpa;  // downstream pressure, kPa absolute
    double D = 0;                // internal diameter, m
    double L = 0;                // length, m
    double H = 0;                // rise of the outlet above the inlet, m
    double e = 0;                // roughness, m
    double T = 0;                // temperature, K
    double mu = 0;               // dynamic viscosity, Pa.s
    double G = 0;                // specific gravity
    double N2 = 0;               // % by volume
    double CO2 = 0;              // % by volume
    double Df = 0;               // drag factor
    double z = 0;                // compressibility, as last computed
};
extern GasValues gas;
// 1: the form is read from the metric column D; 0: from the English column H.
extern uint8_t units_metric;

// The defaults a cold start writes: one consistent state of the equation.
GasValues gas_defaults();

double mean_pressure(double p1, double p2);
double mean_pressure_cubic(double p1, double p2);
double nx19_z(double pm, double T, double G, double N2, double CO2);
// Empty when nx19_z has a value for these figures; otherwise says which figure lies outside the method's
// range (above its highest pressure region the method gives no factor at all).
std::string nx19_range_text(double pm, double T, double G, double N2, double CO2);
// The mean pressure of the last compressibility the computations below asked for (kPa absolute).
extern double nx19_mean_pressure;
double gas_density(double p, double T, double z);
double transmission_step(double F, double Re);

// Each returns its result without storing it; each sets gas.z, and the two pressure computations may raise
// gas.Q to 0.1. When the compressibility has no value (gas.z is 0) the result is not a number.
double flow_from_pressures();
double upstream_pressure();
double downstream_pressure();
double diameter_for_flow();
double length_for_flow();

// The iterations stop after this many passes when they do not settle (a z of 0 outside the NX-19 range
// makes every value not-a-number, which never settles).
constexpr int max_passes = 10000;
