# Plays one match with `ludo simulate --records`, replays its record in the game and checks that the replay
# ends with the winner the simulator counted.
# cmake -DLUDO=... -DOUT=... -P SimReplay.cmake
file(REMOVE_RECURSE ${OUT}/sim-records ${OUT}/sim-replay-data)
execute_process(COMMAND ${LUDO} simulate --matches 1 --seats 2 --players normal,easy --seed 4 --threads 1
                        --records ${OUT}/sim-records
                RESULT_VARIABLE rc OUTPUT_VARIABLE table ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "simulate failed (${rc}): ${err}")
endif()
# The table's row of the seat with one win names its colour.
string(REGEX MATCH "\n[0-9]+ +([A-Za-z]+) +[a-z]+ +1 " row "${table}")
if(NOT row)
    message(FATAL_ERROR "no winner in the simulator's table:\n${table}")
endif()
set(winner ${CMAKE_MATCH_1})
execute_process(COMMAND ${LUDO} --headless --replay ${OUT}/sim-records/match-1.json --data-dir ${OUT}/sim-replay-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE replay ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "replay failed (${rc}): ${err}")
endif()
if(NOT replay MATCHES "replayed [0-9]+ moves: .*\\(${winner}\\) won")
    message(FATAL_ERROR "the simulator's winner was ${winner}; the replay says: ${replay}")
endif()
if(EXISTS ${OUT}/sim-replay-data/match.json)
    message(FATAL_ERROR "watching a replay wrote a saved match")
endif()
message(STATUS "${replay}")
