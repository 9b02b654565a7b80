# Writes SITE/sw.js from TEMPLATE: every file of the site folder (but sw.js) and a version made of
# their contents, so a changed file makes a new service worker and browsers fetch the new site.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The title's fonts (2.7 MB, most of it Chinese), the wide glyphs (1.4 MB) and the shelf's
# pictures and tunes (0.9 MB) are fetched only by a page that needs them, and kept then: not on
# every visitor's first visit.
list(FILTER files EXCLUDE REGEX "^(title|glyphs|shelf)/")
list(SORT files)
set(contents "")
set(names "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  list(APPEND names ${file})
endforeach()
list(JOIN names " " SITE_FILES)
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
