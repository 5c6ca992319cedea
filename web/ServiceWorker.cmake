# Writes the page's service worker with its cache named by a hash of the bundle it caches.
#   cmake -DPAGE=<page folder> -DTEMPLATE=<service-worker.js> "-DFILES=a;b;..." -P ServiceWorker.cmake
# Each file's name and content go into the hash, so any changed byte of the bundle names a new
# cache, and an unchanged bundle gives the same worker byte for byte.
foreach(var PAGE TEMPLATE FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ServiceWorker.cmake: ${var} is not given")
  endif()
endforeach()
set(sums "")
set(quoted "'./'")
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${PAGE}/${file})
    message(FATAL_ERROR "ServiceWorker.cmake: the bundle has no ${file}")
  endif()
  file(SHA256 ${PAGE}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 bundle "${sums}")
string(SUBSTRING ${bundle} 0 16 WHIRLWOOD_BUNDLE_HASH)
set(WHIRLWOOD_BUNDLE_FILES "${quoted}")
configure_file(${TEMPLATE} ${PAGE}/service-worker.js @ONLY)
