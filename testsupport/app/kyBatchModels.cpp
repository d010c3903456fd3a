/*
 * Builds the stripped base document that the model builders in the header fill in, and writes a
 * finished one to disk.
 */
#include "testsupport/app/kyBatchModels.h"

#include <fstream>
#include <locale>

#include "testsupport/fem/kyModels.h"

namespace batch_models {

Doc bare(const char* name)
{
    Doc d = std::make_unique<CMainDoc>();
    d->m_Unit = kyUnit();
    d->m_strModelName = name;
    d->m_nModelType = 0;
    d->m_nGravityAxis = UY;
    d->m_bShearDeformation = 0;
    d->m_nSelfWeightCase = 0;
    d->m_dSelfWeightFactor = 0.0;
    kyMat mat(1);
    mat.E = E;
    mat.Poisson = NU;
    mat.Density = 0.0;
    d->m_Materials = {mat};
    d->m_Sections = {FrameSection(1, A, AS, I, J)};
    d->m_Thicknesses = {kyThick(1)};
    d->m_Nodes.clear();
    d->m_Members.clear();
    d->m_Supports.clear();
    ClearLinksAndElements(*d);
    SetOneCase(*d);
    d->m_nFrequencyComb = 0;
    return d;
}

bool writeModel(CMainDoc& d, const std::filesystem::path& path)
{
    std::ofstream os(path, std::ios::binary);
    // The classic locale keeps the decimal point a dot and digits ungrouped, whatever the global
    // locale.
    os.imbue(std::locale::classic());
    // Closing flushes the buffer, so a late write error still shows in fail().
    return os.is_open() && d.WriteModelFile(os) == 1 && (os.close(), !os.fail());
}

} // namespace batch_models
