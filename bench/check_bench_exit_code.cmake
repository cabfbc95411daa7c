# Runs tavix-sync-bench twice on a small generated panel: once with a guide
# address nobody answers (must exit 1, the guide's error last on stderr) and
# once with the panel's own guide (must exit 0).
file(REMOVE_RECURSE ${WORK})

execute_process(COMMAND ${BENCH} --generate live=5,movie=5,series=2 --epg http://127.0.0.1:9/guide.xml
                        --data-dir ${WORK}/failing
                RESULT_VARIABLE failing_code OUTPUT_VARIABLE failing_out ERROR_VARIABLE failing_err
                TIMEOUT 120)
if(NOT failing_code EQUAL 1)
    message(FATAL_ERROR "a failing guide gave exit code '${failing_code}'\n${failing_out}\n${failing_err}")
endif()
string(STRIP "${failing_err}" failing_err)
string(REGEX REPLACE ".*\n" "" last_line "${failing_err}")
if(NOT last_line MATCHES "^guide failed: .*XMLTV fetch failed")
    message(FATAL_ERROR "the last line is not the guide's error: '${last_line}'")
endif()

execute_process(COMMAND ${BENCH} --generate live=5,movie=5,series=2,programmes=50
                        --data-dir ${WORK}/working
                RESULT_VARIABLE working_code OUTPUT_VARIABLE working_out ERROR_VARIABLE working_err
                TIMEOUT 120)
if(NOT working_code EQUAL 0)
    message(FATAL_ERROR "a working guide gave exit code '${working_code}'\n${working_out}\n${working_err}")
endif()
file(REMOVE_RECURSE ${WORK})
