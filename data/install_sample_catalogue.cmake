# Copies the sample catalogue into TARGET_DIR unless a category file is already there.
if(EXISTS "${TARGET_DIR}/fenlei.ini")
    return()
endif()
file(GLOB files "${SOURCE_DIR}/*.ini")
file(COPY ${files} DESTINATION "${TARGET_DIR}")
