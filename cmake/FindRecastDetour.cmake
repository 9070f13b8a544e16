# Finds Debian's Recast/Detour (librecast-dev), which ships no CMake config.
# Defines RecastDetour::Recast, RecastDetour::Detour and RecastDetour::DetourCrowd.
find_path(RecastDetour_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RecastDetour_Recast_LIBRARY Recast)
find_library(RecastDetour_Detour_LIBRARY Detour)
find_library(RecastDetour_DetourCrowd_LIBRARY DetourCrowd)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastDetour REQUIRED_VARS
  RecastDetour_INCLUDE_DIR RecastDetour_Recast_LIBRARY
  RecastDetour_Detour_LIBRARY RecastDetour_DetourCrowd_LIBRARY)

if(RecastDetour_FOUND)
  foreach(part Recast Detour DetourCrowd)
    if(NOT TARGET RecastDetour::${part})
      add_library(RecastDetour::${part} UNKNOWN IMPORTED)
      set_target_properties(RecastDetour::${part} PROPERTIES
        IMPORTED_LOCATION "${RecastDetour_${part}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastDetour_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastDetour::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastDetour::Detour)
endif()
mark_as_advanced(RecastDetour_INCLUDE_DIR RecastDetour_Recast_LIBRARY
  RecastDetour_Detour_LIBRARY RecastDetour_DetourCrowd_LIBRARY)
