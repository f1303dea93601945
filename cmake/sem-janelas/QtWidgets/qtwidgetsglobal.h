// Found first on the include path of logic targets, so that any Qt Widgets header stops the build.
#error "logic code must not include a Qt Widgets header: put windows in the folder's window library"
