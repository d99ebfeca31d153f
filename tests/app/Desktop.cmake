# Help, links, title animation and pictures (no Qt).
find_package(JPEG REQUIRED)
tavelo_add_test(help_tests HelpTest.cpp LIBS tavelo_shell)
tavelo_add_test(jpeg_tests JpegImageTest.cpp LIBS tavelo_pictures JPEG::JPEG)

# The installed tree and the Debian package, checked without installing anything on the machine.
add_executable(tavelo_help_probe HelpProbe.cpp)
target_link_libraries(tavelo_help_probe PRIVATE tavelo_test_support tavelo_pictures)
if(TARGET tavelo)
  set(tavelo_with_window 1)
else()
  set(tavelo_with_window 0)
endif()
add_test(NAME desktop_install
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop-install-test.sh ${CMAKE_BINARY_DIR}
                 ${TAVELO_APP_ID})
add_test(NAME debian_package
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/deb-test.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:tavelo_help_probe> ${TAVELO_APP_ID} ${tavelo_with_window})
set_tests_properties(desktop_install debian_package PROPERTIES
                     SKIP_RETURN_CODE 77 TIMEOUT 600)
if(TARGET tavelo)
  # The window started on a grid, as a double-click on a .tvl16 file does, under Xvfb.
  add_test(NAME window_shows_grid_given_on_command_line
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-shows-grid.sh $<TARGET_FILE:tavelo>
                   ${PROJECT_SOURCE_DIR}/samples/exemple.tvl16)
  set_tests_properties(window_shows_grid_given_on_command_line PROPERTIES
                       SKIP_RETURN_CODE 77 TIMEOUT 120)
  # A window manager's close during a step-by-step solve and during a generation, under Xvfb.
  add_test(NAME window_closes_during_step_by_step_solve
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-close-during-run.sh $<TARGET_FILE:tavelo>
                   steps ${PROJECT_SOURCE_DIR}/samples/exemple.tvl16)
  foreach(delay 0.01 0.1 0.3)
    add_test(NAME window_closes_during_generation_after_${delay}s
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-close-during-run.sh
                     $<TARGET_FILE:tavelo> generator ${delay})
    set_tests_properties(window_closes_during_generation_after_${delay}s
                         PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
  add_test(NAME window_closes_under_a_box
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-close-during-run.sh $<TARGET_FILE:tavelo>
                   box ${PROJECT_SOURCE_DIR}/samples/exemple.tvl16)
  set_tests_properties(window_closes_during_step_by_step_solve window_closes_under_a_box
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  # The player's game through the tabs and a restart; a grid built with the mouse and with the
  # keys on "Fabrication"; the zoom on a 1080-pixel screen: under Xvfb with a window manager.
  foreach(play keep-game build-mouse build-keys settings-keep type-ahead)
    add_test(NAME window_play_${play}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-play.sh $<TARGET_FILE:tavelo> ${play}
                     ${PROJECT_SOURCE_DIR}/tests/grids/own-givens110.txt 0)
  endforeach()
  add_test(NAME window_play_zoom-fits
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-play.sh $<TARGET_FILE:tavelo> zoom-fits)
  # "Indice" with Ctrl+I on our hard grid: the step past the singles at the fifth press.
  add_test(NAME window_play_hint
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-play.sh $<TARGET_FILE:tavelo> hint
                   ${PROJECT_SOURCE_DIR}/tests/grids/own-hard.txt 0 $<TARGET_FILE:tavelo-cli>)
  # "Placer les évidences" with Ctrl+Shift+I; the records of finished grids through a save, a
  # close, a restart and a kill -9, and "Statistiques" with Ctrl+Shift+S.
  foreach(play singles stats)
    add_test(NAME window_play_${play}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window-play.sh $<TARGET_FILE:tavelo> ${play}
                     ${PROJECT_SOURCE_DIR}/tests/grids/own-givens110.txt 0 $<TARGET_FILE:tavelo-cli>)
  endforeach()
  set_tests_properties(window_play_keep-game window_play_build-mouse window_play_build-keys
                       window_play_settings-keep window_play_type-ahead window_play_zoom-fits
                       window_play_hint window_play_singles window_play_stats
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  # What a screen reader finds in the window, read back through AT-SPI under Xvfb.
  add_test(NAME window_accessible_through_atspi
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/accessibility-atspi.sh $<TARGET_FILE:tavelo>
                   ${PROJECT_SOURCE_DIR}/samples/exemple.tvl16)
  set_tests_properties(window_accessible_through_atspi PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
if(TARGET tavelo_window)
  # The pictures of the user's guide (scripts/guide-screenshots.sh).
  # In a folder of its own, with the pictures beside it, as the window has them.
  add_executable(tavelo-guide-screenshots GuideScreenshots.cpp)
  target_link_libraries(tavelo-guide-screenshots PRIVATE tavelo_window tavelo_test_support)
  set_target_properties(tavelo-guide-screenshots PROPERTIES
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/guide-screenshots)
  tavelo_data_beside(tavelo-guide-screenshots)
endif()
