// What a build of the programs keeps or leaves out.
#pragma once

// The reference build (MOK_REFERENCE) takes the plain paths everywhere: every buffer cleared
// whole, every byte through the writer's line-end scan, every graphics byte sent one by one. The
// benchmark compares what it prints with what the fast paths print.
#ifdef MOK_REFERENCE
inline constexpr bool kReferenceBuild = true;
#else
inline constexpr bool kReferenceBuild = false;
#endif
