# The JNI side of the native bridge needs only jni.h; the JVM test also links libjvm and compiles its
# Java stand-in with javac. FindJNI looks only where JAVA_HOME points, so take the JDK of the javac on
# the path when nothing says otherwise; a headless JDK has no AWT, so ask for the JVM alone.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(QC_JAVAC javac)
  if(QC_JAVAC)
    file(REAL_PATH "${QC_JAVAC}" _qc_javac)
    get_filename_component(_qc_java_bin "${_qc_javac}" DIRECTORY)
    get_filename_component(JAVA_HOME "${_qc_java_bin}" DIRECTORY)
  endif()
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(JNI_FOUND AND Java_JAVAC_EXECUTABLE)
  set(_qc_jni_default ON)
else()
  set(_qc_jni_default OFF)
endif()
option(QC_WITH_JNI "Build the JNI activity of the native bridge and its JVM test" ${_qc_jni_default})
