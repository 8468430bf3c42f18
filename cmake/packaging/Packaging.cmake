# Debian packages of the game (agente-orbital) and of the server (agente-server), made by CPack
# from the build: `./dev package` runs `cpack --config BUILD/CPackConfig.cmake`. The files they
# hold besides the programs live in packaging/.
set(pkg_dir ${PROJECT_SOURCE_DIR}/packaging)
set(AGENTE_PACKAGE_MAINTAINER "Equipa Agente Orbital <equipa@agente-orbital.example>")

# cpack installs what the build made; ./dev package builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The install rules: relative destinations land under /usr in the packages; the service's unit
# and configuration file keep their absolute places.
# Debian keeps games in /usr/games.
install(TARGETS agente RUNTIME DESTINATION games COMPONENT game)
install(FILES ${pkg_dir}/game/agente-orbital.desktop DESTINATION share/applications
  COMPONENT game)
install(FILES ${pkg_dir}/game/agente-orbital.svg DESTINATION share/icons/hicolor/scalable/apps
  COMPONENT game)
install(FILES ${pkg_dir}/game/agente.conf DESTINATION share/agente-orbital COMPONENT game)

if(TARGET agente-server)
  install(TARGETS agente-server RUNTIME DESTINATION bin COMPONENT server)
  install(FILES ${pkg_dir}/server/agente-server.service DESTINATION /lib/systemd/system
    COMPONENT server)
  # 0640: readable by the service's group only (postinst names the group); it holds no secret
  # as shipped, but an operator's copy might.
  install(FILES ${pkg_dir}/server/agente-server.conf DESTINATION /etc COMPONENT server
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
  install(FILES ${pkg_dir}/server/README.Debian DESTINATION share/doc/agente-server
    COMPONENT server)
endif()

# gzip -9n: compressed as Debian wants (no name or time stamp inside), at configure time.
function(agente_gzip source target)
  configure_file(${source} ${target} COPYONLY)
  execute_process(COMMAND gzip -9nf ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${target}")
  endif()
endfunction()

# The manual pages.
set(man ${PROJECT_BINARY_DIR}/packaging/man)
agente_gzip(${pkg_dir}/game/agente.6 ${man}/agente.6)
install(FILES ${man}/agente.6.gz DESTINATION share/man/man6 COMPONENT game)
if(TARGET agente-server)
  agente_gzip(${pkg_dir}/server/agente-server.8 ${man}/agente-server.8)
  install(FILES ${man}/agente-server.8.gz DESTINATION share/man/man8 COMPONENT server)
endif()

# Each package's copyright and (native package) compressed changelog.
foreach(pair "game;agente-orbital" "server;agente-server")
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(PACKAGE ${package})
  set(VERSION ${PROJECT_VERSION})
  set(doc ${PROJECT_BINARY_DIR}/packaging/${package})
  configure_file(${pkg_dir}/changelog.in ${doc}/changelog.in @ONLY)
  agente_gzip(${doc}/changelog.in ${doc}/changelog)
  install(FILES ${doc}/changelog.gz ${pkg_dir}/copyright DESTINATION share/doc/${package}
    COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME agente-orbital)
set(CPACK_PACKAGE_VENDOR "Agente Orbital")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${AGENTE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${AGENTE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link, as dpkg-shlibdeps finds them; the listed
# dependencies are the files they open by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME agente-orbital)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Fonts and the planet's pictures are read from their Debian paths; links open in the browser
# through xdg-open.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, xplanet-images, xdg-utils")
set(CPACK_COMPONENT_GAME_DESCRIPTION "prize missions over a 3D planet, in European Portuguese
Agente Orbital: registered players sign up with tokens for timed prize
missions, fly a small ship over a 3D planet to UFOs that open questions filed
by region, and send their result to the game server, which ranks them. A free
daily training mission, accounts, profile and a token shop complete it.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME agente-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${pkg_dir}/server/postinst ${pkg_dir}/server/prerm
  ${pkg_dir}/server/postrm ${pkg_dir}/server/conffiles)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "game server of Agente Orbital, as a system service
agente-server speaks every endpoint the Agente Orbital game calls: accounts,
prizes, sign-ups, missions, results, rankings and a simulated payment
provider. It keeps its data in SQLite or PostgreSQL; several processes can
share one PostgreSQL database behind a load balancer. The package runs it as
the agente-server service under its own user, configured in
/etc/agente-server.conf.")

include(CPack)
