# SPDX-License-Identifier: GPL-3.0-or-later
# One manual page, run as "cmake -DSOURCE=... -DSORTIE=... -P fabrique_manuel.cmake":
# SOURCE translated with PO through po4a-translate (PO4A) when PO is given, @DATE@ and
# @VERSION@ filled in with DATE and VERSION, written to SORTIE and compressed to SORTIE.gz.
# A translation that is not complete (an entry missing, or fuzzy because the English changed)
# stops the build with po4a's word on it.
cmake_minimum_required(VERSION 3.25)
get_filename_component(repertoire ${SORTIE} DIRECTORY)
file(MAKE_DIRECTORY ${repertoire})
if(DEFINED PO)
    set(traduite ${SORTIE}.po4a)
    file(REMOVE ${traduite})
    execute_process(
        COMMAND ${PO4A} -f man -m ${SOURCE} -p ${PO} -l ${traduite} -M UTF-8 -L UTF-8 -k 100
        OUTPUT_VARIABLE sortie_po4a ERROR_VARIABLE sortie_po4a RESULT_VARIABLE statut)
    if(NOT statut EQUAL 0 OR NOT EXISTS ${traduite})
        string(REPLACE "po4a-translate is deprecated. The unified po4a(1) program is more convenient and less error prone.\n"
                       "" sortie_po4a "${sortie_po4a}")
        message(FATAL_ERROR "${PO} does not translate ${SOURCE} whole: ${sortie_po4a}"
                            "Bring it up to date with: po4a --no-translations man/po4a.cfg")
    endif()
    file(READ ${traduite} page)
    file(REMOVE ${traduite})
else()
    file(READ ${SOURCE} page)
endif()
string(REPLACE "@DATE@" "${DATE}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE ${SORTIE} "${page}")
execute_process(COMMAND gzip -9nf ${SORTIE} RESULT_VARIABLE statut)
if(NOT statut EQUAL 0)
    message(FATAL_ERROR "gzip ${SORTIE} failed")
endif()
