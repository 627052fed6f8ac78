# The fuzz targets: name, then the libraries its harness needs. Read by fuzz/CMakeLists.txt
# (the clang tree that builds them) and by fuzz/SmokeTests.cmake (the test tree that runs
# each for a few seconds). A target <name> is built from <Name>Fuzz.cpp as fuzz_<name>,
# its seeds are written to seeds/<name> by fuzz_make_seeds and its kept crash inputs live
# in fuzz/regressions/<name>. LRT_FUZZ_EXTRA_<name> names test-support sources a harness
# builds with (sample diagrams and programs).
set(LRT_FUZZ_TARGETS
  program_file
  relay_reply
  monitor_poll
  string_table
  recent_files
  hand_off
  model_files
  diagram_file
  dorvik_upload
  dorvik_monitor
  dorvik_readers
  selvan_device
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
set(LRT_FUZZ_LIBS_diagram_file dorvik_gui)
set(LRT_FUZZ_LIBS_dorvik_upload dorvik_core lrt_relay_support)
set(LRT_FUZZ_LIBS_dorvik_monitor dorvik_gui lrt_relay_support)
set(LRT_FUZZ_LIBS_dorvik_readers dorvik_core)
set(LRT_FUZZ_LIBS_selvan_device selvan_core lrt_relay_support)
set(LRT_FUZZ_SOURCE_diagram_file DiagramFileFuzz.cpp)
set(LRT_FUZZ_SOURCE_dorvik_upload DorvikUploadFuzz.cpp)
set(LRT_FUZZ_SOURCE_dorvik_monitor DorvikMonitorFuzz.cpp)
set(LRT_FUZZ_SOURCE_dorvik_readers DorvikReadersFuzz.cpp)
set(LRT_FUZZ_SOURCE_selvan_device SelvanDeviceFuzz.cpp)
set(LRT_FUZZ_EXTRA_dorvik_upload diagram/link/tests/TransferSamples.cpp)
set(LRT_FUZZ_EXTRA_dorvik_monitor diagram/link/tests/TransferSamples.cpp)
set(LRT_FUZZ_EXTRA_selvan_device ladder/link/tests/LinkTestPrograms.cpp)
