// One design load on a column section, rated against its interaction surface.
#pragma once

struct kySectionLoad {
    int id = -1;
    bool withinCapacity = false; // inside the design surface with a ratio below 1
    double P = 0.0;              // kips, compression positive
    double Mx = 0.0;             // kip-ft about the section's x axis
    double My = 0.0;             // kip-ft about the section's y axis

    kySectionLoad() = default;
    explicit kySectionLoad(int id_) : id(id_) {}
    static const char* name() { return "kySectionLoad load"; }

    bool operator==(const kySectionLoad& other) const { return id == other.id; }
    bool operator<(const kySectionLoad& other) const { return id < other.id; }
};
