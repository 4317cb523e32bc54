// Wall-clock seconds from the performance counter, for timing stretches of work.
#pragma once

double Seconds();
