# The checks that make builds of their own (the browser build, VESNA.EXE, the window host under
# ThreadSanitizer, the README's commands), as ctest tests of the checks build, each labelled by
# its stage of scripts/test: ctest --preset checks -L web. Each builds what it needs and takes
# the whole machine, so they run one at a time.
enable_testing()
foreach(stage web dos window-tsan readme)
  add_test(NAME check_${stage} COMMAND ${PROJECT_SOURCE_DIR}/scripts/test ${stage})
  set_tests_properties(check_${stage} PROPERTIES LABELS ${stage} RUN_SERIAL ON TIMEOUT 3600)
endforeach()
