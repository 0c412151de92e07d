#pragma once

// The program's name as the user sees it: in window titles and as the
// title of its alerts.
inline constexpr const char programName[] = "Tarnwick";
