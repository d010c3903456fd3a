// Wood-Armer design moments of a plate: the moments per unit width that bottom and top reinforcement along x and
// y must resist so that no direction of the plate yields under (Mx, My, Mxy). Positive moments want bottom steel.
#pragma once

// Bottom design moments, both >= 0.
void CalcPlateBotMu1(double& mx, double& my, double Mx, double My, double Mxy);
// Top design moments, both <= 0.
void CalcPlateTopMu1(double& mx, double& my, double Mx, double My, double Mxy);
