# The fuzz targets: name, then the libraries its harness needs. Read by fuzz/CMakeLists.txt
# (the clang tree that builds them) and by fuzz/SmokeTests.cmake (the test tree that runs
# each for a few seconds). A target <name> is built from <Name>Fuzz.cpp as fuzz_<name>,
# its seeds are written to seeds/<name> by fuzz_make_seeds and its kept crash inputs live
# in fuzz/regressions/<name>.
#
# The ".vfx" diagram file reader gets its target here when it lands:
#   diagram_file  dorvik_core      (DiagramFileFuzz.cpp: read, write, read back the same)
set(LRT_FUZZ_TARGETS
  program_file
  relay_reply
  monitor_poll
  string_table
  recent_files
  hand_off
  model_files
)
set(LRT_FUZZ_LIBS_program_file selvan_core)
set(LRT_FUZZ_LIBS_relay_reply selvan_core lrt_relay_support)
set(LRT_FUZZ_LIBS_monitor_poll selvan_core lrt_relay_support)
set(LRT_FUZZ_LIBS_string_table platform_core)
set(LRT_FUZZ_LIBS_recent_files selvan_core)
set(LRT_FUZZ_LIBS_hand_off selvan_core)
set(LRT_FUZZ_LIBS_model_files dorvik_core)
set(LRT_FUZZ_SOURCE_program_file ProgramFileFuzz.cpp)
set(LRT_FUZZ_SOURCE_relay_reply RelayReplyFuzz.cpp)
set(LRT_FUZZ_SOURCE_monitor_poll MonitorPollFuzz.cpp)
set(LRT_FUZZ_SOURCE_string_table StringTableFuzz.cpp)
set(LRT_FUZZ_SOURCE_recent_files RecentFilesFuzz.cpp)
set(LRT_FUZZ_SOURCE_hand_off HandOffFuzz.cpp)
set(LRT_FUZZ_SOURCE_model_files ModelFilesFuzz.cpp)
