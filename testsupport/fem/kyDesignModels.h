// Small models for the design runs: a rebar set of US bars, and a concrete portal with a slab in pound-inch
// units whose static analysis gives the concrete run all it needs.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "fem/model/CkyStruct.h"

// The model with its design loops open to the tests.
class kyDesignModel : public CkyStruct {
public:
    kyDesignModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::BeamConcreteDesign;
    using CkyStruct::ColumnConcreteDesign;
    using CkyStruct::ConcreteShearDesign;
    using CkyStruct::GenerateAllColumnSections;
    using CkyStruct::MemberSteelDesign;
    using CkyStruct::PlateConcreteDesign;
};

// #3 to #11 (indexes 0 to 8) with their nominal diameters and areas.
kyBarDatabase UsBars();

// Columns 1 (nodes 1-2) and 2 (4-3), 12 x 12 "Rect12x12", class "C", fixed at their feet; beam 3 (2-3), 12 x 20
// "Rect12x20", class "B", 240 long, under 100 lb/in downwards; a 6 in slab shell 1 on nodes 2, 3, 5, 6, pinned at
// 5 and 6. Concrete of 4000 psi with 60000 psi steel, E 3.6e6 psi; one combination "C1" designed in concrete.
std::unique_ptr<kyDesignModel> ConcretePortal();

// A W12X26 beam 1 of 240 in on pins at nodes 1 and 2 along X, 29000 ksi steel of Fy 50 ksi, under w lb/in
// downwards in one combination "C1" designed in steel; steel criteria 1 with the prefix given and Cb computed.
// Pound-inch.
std::unique_ptr<kyDesignModel> SteelBeam(double w, const char* prefix = "Default");

// The input of a model to the last bit, record by record.
std::string InputText(const CkyStruct& m);
